// tarvok-soundgen OUTDIR: synthesises every sound of the game (effects and background music)
// and writes them into OUTDIR as 16-bit 44.1 kHz WAV files.

#include "Effects.h"
#include "Music.h"
#include "WavWriter.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: tarvok-soundgen OUTDIR\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        WavWriter writer(argv[1]);
        for (const Effects::Entry& effect : Effects::all())
            writer.write(effect.fileName, effect.make());
        writer.write("Background1.wav", Music::render());
        std::cout << "tarvok-soundgen: wrote " << writer.writtenFiles().size() << " files to " << argv[1] << "\n";
    } catch (const std::exception& e) {
        std::cerr << "tarvok-soundgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
