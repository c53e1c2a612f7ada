/*
 * Switches the whole process to a new temporary folder and, on destruction, back again before
 * deleting it.
 */
#include "ScratchWorkingDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace StrovaTest {

ScratchWorkingDirectory::ScratchWorkingDirectory()
{
    previous = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "strova-test-XXXXXX").string();
    // mkdtemp() overwrites the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch folder");
    folder = pattern;
    std::filesystem::current_path(folder);
}

ScratchWorkingDirectory::~ScratchWorkingDirectory()
{
    // Errors land in ec, since a destructor must not throw.
    std::error_code ec;
    std::filesystem::current_path(previous, ec);
    std::filesystem::remove_all(folder, ec);
}

} // namespace StrovaTest
