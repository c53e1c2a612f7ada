/*
 * Reads numbers from settings text and finds the line a refused one came from. number() checks a
 * single value, lineOf() scans the whole text anew on each call, and refuse() reports the outcome
 * through Log. Nothing is kept between calls.
 */
#include "base/SettingsText.h"

#include "base/Log.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Lumbra {

namespace {
std::string trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}
} // namespace

bool SettingsText::number(const std::string& value, double limit, double& result)
{
    std::string text = trimmed(value);
    // Drops one suffix: "0.7f" becomes "0.7", while "1ff" keeps an f and fails the full-length
    // check below.
    if (!text.empty() && (text.back() == 'f' || text.back() == 'F'))
        text.pop_back();
    if (text.empty())
        return false;
    char* end = nullptr;
    result = std::strtod(text.c_str(), &end);
    // result is already overwritten here even on false, so callers must test the return value
    // first.
    return end == text.c_str() + text.size() && std::isfinite(result) && std::fabs(result) <= limit;
}

int SettingsText::lineOf(const std::string& text, const std::string& section,
                         const std::string& key)
{
    std::istringstream lines(text);
    bool inSection = false;
    int number = 0;
    int found = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::string t = trimmed(line);
        if (!t.empty() && t.front() == '[') {
            inSection = t == "[" + section + "]";
            continue;
        }
        // The character after the key must be a separator, so "Fog" does not match "FogColour =
        // 1".
        if (inSection && t.compare(0, key.size(), key) == 0 &&
            (t.size() == key.size() ||
             std::string("\t:= ").find(t[key.size()]) != std::string::npos))
            found = number;
    }
    return found;
}

void SettingsText::refuse(const std::string& file, int line, const std::string& key,
                          const std::string& value, double limit, const std::string& consequence)
{
    Log::error() << file << ":" << line << ": " << key << " \"" << value
                 << "\" is not a number within +-" << limit << "; " << consequence;
}

} // namespace Lumbra
