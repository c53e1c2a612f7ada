// tarvok-modelview MEDIADIR OUTDIR [FILTER]: photographs the generated models into OUTDIR.

#include "ModelViewer.h"
#include "ShotBook.h"

#include <OGRE/OgreException.h>

#include <filesystem>
#include <iostream>

// Returns 2 for wrong usage, 1 when an exception ends the work, and 0 otherwise, even if the
// filter matches no shot.
int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: tarvok-modelview MEDIADIR OUTDIR [FILTER]\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[2]);
        ModelViewer viewer(argv[1], argv[2]);
        ShotBook book(viewer);
        const auto taken = book.run(argc == 4 ? argv[3] : "");
        // Names are printed after the whole run, so a failure partway lists none.
        for (const std::string& name : taken)
            std::cout << argv[2] << "/" << name << "\n";
    } catch (const Ogre::Exception& e) {
        // Ogre::Exception derives from std::exception, so its handler has to come first.
        std::cerr << "tarvok-modelview: " << e.getFullDescription() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tarvok-modelview: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
