/*
 * Gives a test its own empty working directory, so that code opening files by relative path finds
 * just what the test put there. The constructor remembers the current directory, creates the
 * folder and moves into it; the destructor undoes both. The current directory belongs to the whole
 * process, so fixtures that overlap must end in reverse order.
 */
#pragma once
// A throwaway folder the game can run in, made the current directory for the
// fixture's lifetime.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace LumbraTest {

class RunFolder {
public:
    RunFolder()
    {
        static int counter = 0;
        previous = std::filesystem::current_path();
        // The process id keeps parallel runs apart and the counter keeps fixtures in one process
        // apart, as in tarvok-run-4711-0 and tarvok-run-4711-1.
        path = std::filesystem::temp_directory_path() /
            ("tarvok-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A past process with the same id may have left a folder behind.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
    }
    ~RunFolder()
    {
        // Leaves the folder before deleting it.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    void write(const std::string& relative, const std::string& text) const
    {
        // An absolute argument would replace path and land outside the folder.
        std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void mkdir(const std::string& relative) const
    {
        std::filesystem::create_directories(path / relative);
    }
    // Ogre's files from the game's own run folder, with the default render settings.
    void copyOgreFiles() const
    {
        const std::filesystem::path game(TARVOK_RUN_DIR);
        // copy_file throws if the target exists, so call this once per folder.
        std::filesystem::copy_file(game / "plugins.cfg", path / "plugins.cfg");
        std::filesystem::copy_file(game / "ogre.default.cfg", path / "ogre.cfg");
        write("resources.cfg", "[General]\n");
    }

    std::filesystem::path path;

private:
    std::filesystem::path previous;
};

// A config.lua defining the four content kinds' folders and extensions.
inline std::string configScript(const std::string& gameObjectExtension = ".lua")
{
    // The extension lands inside a quoted Lua string, so it must hold no quote or backslash.
    return "config = {}\n"
           "function config.make()\n"
           "  local c = getConfig()\n"
           "  c:define('GAMEOBJECT_DIRECTORY', 'objects/')\n"
           "  c:define('GAMEOBJECT_FILEEXTENSION', '" +
        gameObjectExtension +
        "')\n"
        "  c:define('LEVELBLOCKTERRAIN_DIRECTORY', 'terrains/')\n"
        "  c:define('LEVELBLOCKTERRAIN_FILEEXTENSION', '.lua')\n"
        "  c:define('LEVELBLOCK_DIRECTORY', 'blocks/')\n"
        "  c:define('LEVELBLOCK_FILEEXTENSION', '.lua')\n"
        "  c:define('LEVEL_DIRECTORY', 'levels/')\n"
        "  c:define('LEVEL_FILEEXTENSION', '.lua')\n"
        "  c:define('GAMEOBJECT_DIRECTORY', 'objects/')\n"
        "  return 0\n"
        "end\n";
}

} // namespace LumbraTest
