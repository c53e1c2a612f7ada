/*
 * Reads a folder tree of XML drawings into memory. load() collects and sorts the paths, then
 * loadFile() parses them one by one, appending a drawing only when the whole file is usable. A
 * file that fails goes to the skipped list and does not stop the load; only a bad folder or a
 * failed listing does.
 */
#include "UnistrokeLog.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace StrovaBench {

namespace fs = std::filesystem;

bool UnistrokeLog::load(const std::string& folder)
{
    drawings.clear();
    skipped.clear();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "not a folder: " + folder;
        return false;
    }
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".xml")
            files.push_back(it->path().string());
    if (ec) {
        error = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting makes drawing indices repeatable, and the benchmark
    // runs choose their drawings by index.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        if (!loadFile(file))
            skipped.push_back(file);
    return true;
}

bool UnistrokeLog::loadFile(const std::string& path)
{
    TiXmlDocument document(path.c_str());
    if (!document.LoadFile())
        return false;
    const TiXmlElement* root = document.FirstChildElement("Gesture");
    if (!root || !root->Attribute("Name"))
        return false;
    Drawing drawing;
    drawing.file = path;
    const std::string name = root->Attribute("Name");
    // The class is the name without its repetition number.
    std::string::size_type end = name.size();
    // "arrow01" becomes "arrow". A name made only of digits ends up empty and is rejected further
    // down.
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9')
        --end;
    drawing.className = name.substr(0, end);
    // A missing subject or speed is accepted as an empty string, which then forms a group of its
    // own.
    drawing.subject = root->Attribute("Subject") ? root->Attribute("Subject") : "";
    drawing.speed = root->Attribute("Speed") ? root->Attribute("Speed") : "";
    for (const TiXmlElement* point = root->FirstChildElement("Point"); point;
         point = point->NextSiblingElement("Point")) {
        double x = 0.0;
        double y = 0.0;
        // One unreadable coordinate rejects the whole file, so no drawing is stored with points
        // missing.
        if (point->QueryDoubleAttribute("X", &x) != TIXML_SUCCESS ||
            point->QueryDoubleAttribute("Y", &y) != TIXML_SUCCESS)
            return false;
        drawing.points.emplace_back(x, y);
    }
    if (drawing.className.empty() || drawing.points.empty())
        return false;
    drawings.push_back(std::move(drawing));
    return true;
}

} // namespace StrovaBench
