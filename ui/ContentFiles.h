#pragma once
#include <string>
#include <vector>

namespace Lumbra {

// The content files the editors read and write. The game may run as root and the paths come
// from a page, so a path is taken only when it names a file inside one of the content folders:
// relative, without "..", and not leading out of the folder through a symbolic link. Saving
// writes a temporary file beside the old one and renames it over, so that a failed write
// leaves the old file whole.
class ContentFiles {
public:
    // The folders named by the configuration's content directory keys, relative to root (the
    // folder the game runs in).
    static ContentFiles fromConfig(const std::string& root = ".");
    ContentFiles(std::vector<std::string> folders, std::string root = ".");

    // Empty when path may be read or written; otherwise why not, in a line for the designer.
    std::string refusal(const std::string& path) const;
    // The whole text; empty when the file cannot be read (a new file shows an empty text).
    // why: set when the path is refused or the file cannot be read.
    std::string read(const std::string& path, std::string* why = nullptr) const;
    // False, with why, when the path is refused or the text could not be written whole.
    bool save(const std::string& path, const std::string& text, std::string& why) const;

    const std::vector<std::string>& getFolders() const { return folders; }

private:
    std::vector<std::string> folders;
    std::string root;
};

} // namespace Lumbra
