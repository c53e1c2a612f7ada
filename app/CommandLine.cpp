/*
 * Sorts the arguments, left to right, into a log level, a start level or an error. Reading stops
 * at the first error, keeping what was set before it.
 */
#include "app/CommandLine.h"

namespace Orvane {

// Drops the program name: with argc 3 the range from argv + 1 to argv + 3 holds two arguments, and
// argc 0 gives an empty range.
CommandLine::CommandLine(int argc, char** argv)
    : CommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0)))
{}

CommandLine::CommandLine(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        // When both options are given, the later one wins.
        if (argument == "--verbose") {
            logLevel = Lumbra::Log::Level::Debug;
        } else if (argument == "--quiet") {
            logLevel = Lumbra::Log::Level::Warning;
        } else if (!argument.empty() && argument[0] == '-') {
            error = "unknown option \"" + argument + "\"";
            return;
        } else if (!startLevel.empty()) {
            error = "one level at a time: \"" + startLevel + "\" and \"" + argument + "\"";
            return;
        } else {
            startLevel = argument;
        }
    }
}

const char* CommandLine::usage()
{
    return "usage: Tarvok [--verbose | --quiet] [LEVEL]\n"
           "  LEVEL      play this level straight away instead of showing the start menu\n"
           "  --verbose  also the engine's debugging lines\n"
           "  --quiet    only warnings and errors\n"
           "Every line also goes to Tarvok.log in the folder the game runs in.\n";
}

} // namespace Orvane
