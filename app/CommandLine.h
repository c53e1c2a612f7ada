#pragma once

#include "base/Log.h"

#include <string>
#include <vector>

namespace Orvane {

// What the game was started with: Tarvok [--verbose | --quiet] [LEVEL]
class CommandLine {
public:
    explicit CommandLine(const std::vector<std::string>& arguments);
    CommandLine(int argc, char** argv);

    // False for an option the game does not know or a second level; error() says which.
    bool isValid() const { return error.empty(); }
    const std::string& getError() const { return error; }
    // The level played straight away; empty for the start menu.
    const std::string& getStartLevel() const { return startLevel; }
    Lumbra::Log::Level getLogLevel() const { return logLevel; }

    static const char* usage();

private:
    std::string startLevel;
    Lumbra::Log::Level logLevel = Lumbra::Log::Level::Info;
    std::string error;
};

} // namespace Orvane
