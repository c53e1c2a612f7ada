/*
 * Checks the script lines built for the HUD while the global locale writes numbers with a decimal
 * comma and grouped thousands. The table pairs each value with its exact text for health and
 * lives.
 */
#include "ui/ScriptText.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

namespace {

struct NumberCase {
    double value;
    const char* health;
    const char* lives;
};

// A locale that writes "2,5": the pages must read "2.5" whatever the player's locale is.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: under this locale a stream would write 1234567 as "1.234.567".
    std::string do_grouping() const override { return "\3"; }
};

TEST(ScriptTextTest, HudNumbersAreWrittenTheSameInEveryLocale)
{
    // Health keeps six significant digits, so 1234567 becomes 1.23457e+06; lives are cut toward
    // zero, so 2.9 gives 2 and -0.5 gives 0.
    const NumberCase cases[] = {
        {100, "window.frames['frameHealth'].changeValue(100);",
         "window.frames['frameHealth'].changeLives(100);"},
        {2.9, "window.frames['frameHealth'].changeValue(2.9);",
         "window.frames['frameHealth'].changeLives(2);"},
        {-0.5, "window.frames['frameHealth'].changeValue(-0.5);",
         "window.frames['frameHealth'].changeLives(0);"},
        {1234567.0, "window.frames['frameHealth'].changeValue(1.23457e+06);",
         "window.frames['frameHealth'].changeLives(1234567);"},
        {33.3333333, "window.frames['frameHealth'].changeValue(33.3333);",
         "window.frames['frameHealth'].changeLives(33);"},
    };
    // The new locale owns the facet and frees it.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    for (const NumberCase& c : cases) {
        EXPECT_EQ(Lumbra::ScriptText::healthScript(c.value), c.health);
        EXPECT_EQ(Lumbra::ScriptText::livesScript(c.value), c.lives);
    }
    std::locale::global(previous);
    EXPECT_EQ(Lumbra::ScriptText::manaScript(7), "window.frames['frameMana'].changeValue(7);");
}

} // namespace
