/*
 * Moves the whole process into a fresh temporary folder and, on destruction, back again before
 * deleting it.
 */
#include "ScratchDirectory.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace StrovaBench {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory()
{
    std::error_code ec;
    previous = fs::current_path(ec);
    std::string pattern = (fs::temp_directory_path(ec) / "strova-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real folder name.
    if (mkdtemp(pattern.data())) {
        path = pattern;
        fs::current_path(path, ec);
        // A folder that cannot be entered is removed, and the empty path tells the destructor to
        // do nothing.
        if (ec) {
            fs::remove_all(path, ec);
            path.clear();
        }
    }
}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code ec;
    if (!path.empty()) {
        fs::current_path(previous, ec);
        fs::remove_all(path, ec);
    }
}

} // namespace StrovaBench
