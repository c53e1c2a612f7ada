/*
 * Builds the script calls that hand health, mana and lives to the page's named frames, with the
 * numbers pasted into the script as locale-independent text.
 */
#include "ui/ScriptText.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace Lumbra {

std::string ScriptText::number(double value)
{
    // A page reads "2.5", never the "2,5" of a comma locale.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::string ScriptText::wholeNumber(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // The cut goes toward zero, so -2.9 gives -2; the value must be finite and fit a long long.
    out << static_cast<long long>(std::trunc(value));
    return out.str();
}

std::string ScriptText::healthScript(double health)
{
    return "window.frames['frameHealth'].changeValue(" + number(health) + ");";
}

std::string ScriptText::manaScript(double mana)
{
    return "window.frames['frameMana'].changeValue(" + number(mana) + ");";
}

std::string ScriptText::livesScript(double lives)
{
    return "window.frames['frameHealth'].changeLives(" + wholeNumber(lives) + ");";
}

} // namespace Lumbra
