#include "app/CommandLine.h"
#include "app/EntryPoint.h"
#include "app/OrvaneApplication.h"
#include "base/Log.h"

#include <iostream>
#include <string>

// Tarvok [--verbose | --quiet] [LEVEL]: the start menu, or LEVEL played straight away.
int main(int argc, char** argv)
{
    const Orvane::CommandLine line(argc, argv);
    if (!line.isValid()) {
        std::cerr << "Tarvok: " << line.getError() << "\n" << Orvane::CommandLine::usage();
        return 2;
    }
    Lumbra::Log::setLevel(line.getLogLevel());
    // The run folder: where the game runs, beside Ogre.log.
    if (!Lumbra::Log::openFile("Tarvok.log"))
        std::cerr
            << "Tarvok: Tarvok.log cannot be written here; the lines go to the console only\n";
    int code;
    {
        Orvane::Application application(line.getStartLevel());
        code = Lumbra::EntryPoint::run(application);
    }
    Lumbra::Log::closeFile();
    return code;
}
