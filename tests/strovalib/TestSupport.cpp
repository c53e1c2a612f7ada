/*
 * Loads the recorded drawings that the tests share and turns point lists with the library's own
 * rotation. The first call of sampleDrawings walks the data folder, has readDrawing cut each XML
 * file apart by plain string searches, sorts the result and keeps it for the rest of the process.
 * No XML parser is involved, so the files must keep the exact spelling the searches expect.
 */
#include "TestSupport.h"

#include <Strova/ToolKit.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace StrovaTest {

namespace {

// Value of attribute `name` in the tag text, or "" when absent.
std::string attribute(const std::string& tag, const std::string& name)
{
    // The leading space stops a search for X from matching the end of a longer attribute name.
    const std::string key = " " + name + "=\"";
    const std::string::size_type start = tag.find(key);
    if (start == std::string::npos)
        return "";
    const std::string::size_type from = start + key.size();
    return tag.substr(from, tag.find('"', from) - from);
}

SampleDrawing readDrawing(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    SampleDrawing drawing;
    const std::string::size_type gesture = text.find("<Gesture ");
    if (gesture == std::string::npos)
        throw std::runtime_error("no <Gesture> in " + file.string());
    const std::string name =
        attribute(text.substr(gesture, text.find('>', gesture) - gesture), "Name");
    // Splits the name at its trailing digits: "arrow07" gives class "arrow" and repetition 7.
    // Without digits, atoi reads an empty string and the repetition is 0.
    std::string::size_type digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    drawing.className = name.substr(0, digits);
    drawing.repetition = std::atoi(name.c_str() + digits);
    for (std::string::size_type at = text.find("<Point ", gesture); at != std::string::npos;
         at = text.find("<Point ", at + 1)) {
        const std::string tag = text.substr(at, text.find('>', at) - at);
        drawing.points.emplace_back(std::atof(attribute(tag, "X").c_str()),
                                    std::atof(attribute(tag, "Y").c_str()));
    }
    return drawing;
}

} // namespace

const std::vector<SampleDrawing>& sampleDrawings()
{
    static const std::vector<SampleDrawing> drawings = [] {
        std::vector<SampleDrawing> all;
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::recursive_directory_iterator(STROVA_TEST_DATA_DIR))
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                all.push_back(readDrawing(entry.path()));
        // Directory iteration has no specified order, so sorting is what makes the sequence the
        // same on every machine.
        std::sort(all.begin(), all.end(), [](const SampleDrawing& a, const SampleDrawing& b) {
            return a.className != b.className ? a.className < b.className
                                              : a.repetition < b.repetition;
        });
        return all;
    }();
    return drawings;
}

Points rotated(const Points& original, double angle)
{
    Example example;
    example.setPoints(new Example::PointList(original));
    return Strova::ToolKit::rotateBy(example, angle);
}

} // namespace StrovaTest
