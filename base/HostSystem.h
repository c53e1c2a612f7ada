#pragma once
// Host services the game needs (console, cursor, error box, directory listing,
// working directory, quit signals), provided with POSIX, std::filesystem and GTK.
#include <string>
#include <vector>

namespace Lumbra {

class HostSystem {
public:
    // Makes standard output and error unbuffered so diagnostics interleave in order.
    static void openConsole();
    static void releaseConsole();
    static void showCursor();
    // Always writes caption and text to standard error; shows a modal GTK dialog
    // as well when a display is present. Returns when the user has closed it.
    static void showErrorBox(const std::string& caption, const std::string& text);
    // Names (without the directory) of regular entries of directory whose name ends
    // with extension, in byte-wise sorted order; "." and ".." never appear, and a
    // missing directory gives none.
    static std::vector<std::string> listDirectory(const std::string& directory,
                                                  const std::string& extension);
    static std::string getWorkingDirectory();
    // Keeps freed heap memory in the process: the renderer frees and reallocates
    // large buffers every frame, and returning them to the system each time made
    // frames with many animated characters more than twice as slow.
    static void keepFreedMemory();
    // SIGINT and SIGTERM only set a flag; the frame loop and running scripts poll it.
    static void installQuitSignals();
    static bool quitRequested();
    // While a modal dialog runs its own event loop nobody polls the flag: a quit
    // signal then ends the process at once with exitCode. leaveModal undoes it.
    static void enterModal(int exitCode);
    static void leaveModal();
};

} // namespace Lumbra
