#pragma once
#include <string>

namespace Lumbra {

// Values as the game writes them into page scripts: numbers the same in every locale.
class ScriptText {
public:
    // A stream's default form of a double: six significant digits, "100" for a whole hundred.
    static std::string number(double value);
    // Lives are shown whole: 2.9 is 2.
    static std::string wholeNumber(double value);

    static std::string healthScript(double health);
    static std::string manaScript(double mana);
    static std::string livesScript(double lives);
};

} // namespace Lumbra
