/*
 * Confines the reading and writing of text files to the configured content folders. The folders
 * and the root are set when the object is built and stay fixed; both read and save first put the
 * path to refusal, and open a file only when it answers with an empty string. Refusal resolves the
 * path below the root and compares it with each folder. Saving then works in fixed steps:
 * temporary file, permissions, text, flush, close, rename.
 */
#include "ui/ContentFiles.h"

#include "base/Config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Lumbra {

namespace {

// A key added here widens what the editors may read and write.
const char* const FOLDER_KEYS[] = {"GAMEOBJECT_DIRECTORY", "LEVEL_DIRECTORY",
                                   "LEVELBLOCK_DIRECTORY", "LEVELBLOCKTERRAIN_DIRECTORY",
                                   "TEMPLATE_DIRECTORY"};

// Whether inner lies below outer (both canonical).
bool below(const fs::path& inner, const fs::path& outer)
{
    // Compares whole path parts, not characters: for outer /g/levels, inner /g/levels/a.lua is
    // below it, while /g/levels2/a.lua fails at its third part. The folder itself does not count
    // as below.
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o)
            return false;
    return i != inner.end();
}

} // namespace

ContentFiles ContentFiles::fromConfig(const std::string& root)
{
    // An empty value must be left out: joined to the root it would name the root itself and allow
    // everything under it. Without a Config the list stays empty and every path is refused.
    std::vector<std::string> folders;
    if (Config* config = getConfig())
        for (const char* key : FOLDER_KEYS)
            if (!config->get(key).empty())
                folders.push_back(config->get(key));
    return ContentFiles(folders, root);
}

ContentFiles::ContentFiles(std::vector<std::string> folders, std::string root)
    : folders(std::move(folders)), root(std::move(root))
{}

std::string ContentFiles::refusal(const std::string& path) const
{
    if (path.empty())
        return "no file named";
    const fs::path given(path);
    if (given.is_absolute())
        return "an absolute path is not a content file: " + path;
    for (const fs::path& part : given)
        if (part == "..")
            return "a path with \"..\" is not a content file: " + path;
    std::error_code error;
    const fs::path whole = fs::path(root) / given;
    const fs::path folder = whole.parent_path();
    if (!fs::is_directory(folder, error))
        return "no such folder: " + given.parent_path().string();
    // Symbolic links resolved: a link out of the tree points outside every content folder.
    const fs::path resolved = fs::weakly_canonical(whole, error);
    if (error)
        return "cannot resolve " + path;
    // A name that does not exist yet passes, so that new files can be saved.
    if (fs::exists(resolved, error) && !fs::is_regular_file(resolved, error))
        return "not a file: " + path;
    // The folder is resolved like the path, so a content folder that is itself a link still
    // matches.
    for (const std::string& contentFolder : folders) {
        const fs::path base = fs::weakly_canonical(fs::path(root) / contentFolder, error);
        if (!error && below(resolved, base))
            return "";
    }
    return "not inside a content folder: " + path;
}

std::string ContentFiles::read(const std::string& path, std::string* why) const
{
    // On success why is left untouched, so callers pass in an empty string.
    const std::string refused = refusal(path);
    if (!refused.empty()) {
        if (why)
            *why = refused;
        return "";
    }
    std::ifstream in(fs::path(root) / path, std::ios::binary);
    if (!in) {
        if (why)
            *why = "cannot read " + path;
        return "";
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ContentFiles::save(const std::string& path, const std::string& text, std::string& why) const
{
    why = refusal(path);
    if (!why.empty())
        return false;
    // Resolved first, so that saving through a link replaces the file it points to and not the
    // link.
    const fs::path target = fs::weakly_canonical(fs::path(root) / path);
    // It lies in the target's folder because rename cannot cross file systems. mkstemp fills in
    // the X's in place.
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        why = "cannot write in the folder of " + path + ": " + std::strerror(errno);
        return false;
    }
    // The new file keeps the old one's permissions; a new file gets the usual ones.
    struct stat old {};
    fchmod(fd, stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    const char* data = text.data();
    std::size_t left = text.size();
    bool written = true;
    // One write may take only part: of 10000 bytes it may take 4096, and the next pass starts at
    // the remaining 5904.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = "cannot write " + path + ": " + std::strerror(errno);
            written = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that after a crash the name does not stand for text that never
    // reached the disk.
    if (written && fsync(fd) != 0) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        written = false;
    }
    // Closed even after a failure; testing written second keeps the first error in why.
    if (close(fd) != 0 && written) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        written = false;
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
        why = "cannot replace " + path + ": " + std::strerror(errno);
        written = false;
    }
    if (!written)
        unlink(temporary.c_str());
    return written;
}

} // namespace Lumbra
