#pragma once
// Numbers in the game's settings files ("[Section]" lines, then "Key = value" lines): read so that
// a broken file is refused value by value with a line that says where, instead of reaching the
// renderer or the physics as a nan or a number past anything they can hold.
#include <string>

namespace Lumbra {

class SettingsText {
public:
    // The number a value holds, ignoring a trailing "f" as the files write floats ("0.7f");
    // false when it is no number, not finite or past limit either way.
    static bool number(const std::string& value, double limit, double& result);

    // The 1-based line of key in section of the file's text, the last where it is set more than
    // once; 0 when it is not found.
    static int lineOf(const std::string& text, const std::string& section, const std::string& key);

    // Says, on the error channel, that the value of key on that line of the file is refused.
    static void refuse(const std::string& file, int line, const std::string& key,
                       const std::string& value, double limit, const std::string& consequence);
};

} // namespace Lumbra
