// The gesture generator and the gesture file the game ships: the strokes are repeatable from a
// seed and look like mouse input, and the shipped file is exactly what the tool writes, so it
// cannot drift away from the shapes the tool draws.

#include "HandModel.h"
#include "Spells.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef TARVOK_GESTUREGEN
#error "TARVOK_GESTUREGEN must name the tarvok-gesturegen executable"
#endif
#ifndef TARVOK_SHIPPED_GESTURES
#error "TARVOK_SHIPPED_GESTURES must name the gesture file in content/gestures"
#endif
#ifndef TARVOK_TEST_SCRATCH_DIR
#error "TARVOK_TEST_SCRATCH_DIR must name a folder the test may write into"
#endif

namespace {

using GestureGen::HandStyle;
using GestureGen::Stroke;

// Pairs a hand's label with the function that builds its style, so each test calls the function
// itself. The label also becomes part of the test name, so it must be unique and hold only
// letters, digits or underscores.
struct NamedStyle {
    const char* name;
    HandStyle (*style)();
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NamedStyle. Without it a failure would print the raw bytes of two pointers.
void PrintTo(const NamedStyle& s, std::ostream* out)
{
    *out << s.name;
}

const NamedStyle kHands[] = {{"recordingHand", GestureGen::recordingHand},
                             {"otherHand", GestureGen::otherHand}};

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, not an error, so a caller that cares has to check for that.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string shellQuoted(const std::string& s)
{
    // Inside single quotes the shell treats every character literally except the quote itself,
    // which is closed, escaped and reopened: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : s)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the tool with the given arguments, output silenced; its exit status.
int runTool(const std::string& arguments)
{
    // The arguments are pasted in unquoted so that one string can carry several of them; callers
    // quote the paths they put in it.
    const int status = std::system(
        (shellQuoted(TARVOK_GESTUREGEN) + " " + arguments + " >/dev/null 2>&1").c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked. The -1 for an
    // abnormal end matches neither the 0 nor the 2 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path scratch(const std::string& name)
{
    const std::filesystem::path dir(TARVOK_TEST_SCRATCH_DIR);
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / name;
    // Removes what an earlier run left behind, so a file found at this path afterwards was written
    // by the current test.
    std::filesystem::remove(path);
    return path;
}

class HandModelTest : public ::testing::TestWithParam<NamedStyle> {};

TEST_P(HandModelTest, SameSeedDrawsTheSameStrokes)
{
    const HandStyle style = GetParam().style();
    const auto first = GestureGen::drawSpells(style, 99, 6);
    EXPECT_EQ(first, GestureGen::drawSpells(style, 99, 6));
    // A generator that ignored its seed would pass the check above; a neighbouring seed has to
    // give different strokes.
    EXPECT_NE(first, GestureGen::drawSpells(style, 100, 6));
}

TEST_P(HandModelTest, StrokesAreMouseInputOnTheScreen)
{
    const HandStyle style = GetParam().style();
    // Starts above any possible side, as largest starts below, so the first stroke sets both. They
    // gather over all spells and seeds, because the size limits at the end judge the whole spread
    // and not a single stroke.
    int smallest = 1 << 30;
    int largest = 0;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const auto strokes = GestureGen::drawSpells(style, seed, 40);
        ASSERT_EQ(strokes.size(), GestureGen::spells().size());
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            SCOPED_TRACE(GestureGen::spells()[i].name);
            for (const Stroke& stroke : strokes[i]) {
                // Has to be an ASSERT: the next line reads stroke[0], which an empty stroke does
                // not have.
                ASSERT_GE(stroke.size(), 6u);
                int minX = stroke[0].x, maxX = minX, minY = stroke[0].y, maxY = minY;
                for (std::size_t k = 0; k < stroke.size(); ++k) {
                    const GestureGen::Pixel& p = stroke[k];
                    ASSERT_TRUE(p.x >= 0 && p.x < GestureGen::screenWidth && p.y >= 0 &&
                                p.y < GestureGen::screenHeight)
                        << p.x << ", " << p.y;
                    // A mouse reports a move only when the pointer moved.
                    if (k > 0) {
                        ASSERT_FALSE(p == stroke[k - 1]) << "repeated point at " << k;
                    }
                    minX = std::min(minX, p.x);
                    maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y);
                    maxY = std::max(maxY, p.y);
                }
                // The longer side of the bounding box stands for the size, so a flat stroke 200
                // wide and 10 high counts as 200.
                const int side = std::max(maxX - minX, maxY - minY);
                smallest = std::min(smallest, side);
                largest = std::max(largest, side);
            }
        }
    }
    // Drawn between about 120 and 350 pixels; slant and proportions widen the box a little.
    EXPECT_GE(smallest, 90);
    // With the limits on either side, the smallest stroke must lie in 90 to 159 and the largest in
    // 301 to 560. Strokes that all came out the same size would therefore fail.
    EXPECT_LT(smallest, 160);
    EXPECT_GT(largest, 300);
    EXPECT_LE(largest, 560);
}

INSTANTIATE_TEST_SUITE_P(Hands, HandModelTest, ::testing::ValuesIn(kHands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GestureGenTool, RejectsBadCommandLines)
{
    const std::filesystem::path out = scratch("rejected.xml");
    const std::string o = shellQuoted(out.string());
    // In order: nothing, no seed, no count, a seed that is not a number, a count of zero, a
    // negative count, one argument too many, and a count that is too large.
    const std::string cases[] = {"",         o,           o + " 7",          o + " seven 20",
                                 o + " 7 0", o + " 7 -3", o + " 7 20 extra", o + " 7 100000"};
    for (const std::string& arguments : cases) {
        EXPECT_EQ(runTool(arguments), 2) << "arguments: " << arguments;
        // A refused command line must not create the output either. The path is shared by all
        // cases, so a file left by one also fails those after it.
        EXPECT_FALSE(std::filesystem::exists(out)) << "arguments: " << arguments;
    }
}

TEST(ShippedGestureFile, IsWhatTheToolWritesForItsSeed)
{
    const std::string shipped = readFile(TARVOK_SHIPPED_GESTURES);
    ASSERT_FALSE(shipped.empty()) << TARVOK_SHIPPED_GESTURES;
    std::smatch header;
    // The seed and count come from the shipped file itself, so regenerating it with other values
    // needs no change here. The match holds iterators into shipped, which must stay alive and
    // unchanged while header is used.
    ASSERT_TRUE(std::regex_search(
        shipped, header, std::regex("tarvok-gesturegen, seed ([0-9]+), ([0-9]+) examples")))
        << "the file does not name the seed it was written with";
    const std::filesystem::path out = scratch("spells.xml");
    // Both captures are plain digits, so they need no quoting, and passing them on as text avoids
    // any conversion.
    ASSERT_EQ(runTool(shellQuoted(out.string()) + " " + header[1].str() + " " + header[2].str()),
              0);
    // Compares inside EXPECT_TRUE because EXPECT_EQ would print both files in full on a mismatch.
    EXPECT_TRUE(readFile(out.string()) == shipped)
        << "content/gestures/spells.xml differs from the tool's output; run tarvok-gesturegen "
           "content/gestures/spells.xml "
        << header[1] << " " << header[2];
}

// Accepts plain decimal text from 0 up to limit - 1. With a limit of 800, "799" passes while
// "800", "-1", "1.5" and an absent attribute fail.
bool isPixel(const char* text, int limit)
{
    if (!text || !*text)
        return false;
    const std::string s(text);
    // Allowing digits only rules out signs, spaces and fractions, and at most five of them keeps
    // std::stoi from throwing on overflow.
    if (s.find_first_not_of("0123456789") != std::string::npos || s.size() > 5)
        return false;
    return std::stoi(s) < limit;
}

// Walks three levels of elements: spells, their examples, and the points of each example. Element
// names are not checked, only the nesting and the attributes.
TEST(ShippedGestureFile, HoldsEverySpellAsTheGameReadsIt)
{
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(TARVOK_SHIPPED_GESTURES)) << document.ErrorDesc();
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);

    // The names the game casts by.
    const std::set<std::string> expected = {"Life",  "health",   "theForceRight", "theForceLeft",
                                            "block", "platform", "forceField"};
    std::set<std::string> found;
    for (const TiXmlElement* g = root->FirstChildElement(); g; g = g->NextSiblingElement()) {
        const char* name = g->Attribute("name");
        ASSERT_NE(name, nullptr);
        SCOPED_TRACE(name);
        // A set drops duplicates silently, so the comparison at the end could not notice a spell
        // listed twice; the result of insert does.
        EXPECT_TRUE(found.insert(name).second) << "twice in the file";
        double mana = 0.0;
        double health = 0.0;
        // Fails when the attribute is absent as well as when it is not a number. For health that
        // is the whole check, as its value is not limited.
        ASSERT_EQ(g->QueryDoubleAttribute("mana", &mana), TIXML_SUCCESS);
        ASSERT_EQ(g->QueryDoubleAttribute("health", &health), TIXML_SUCCESS);
        // Every spell is paid for: none may be a free source of mana.
        EXPECT_LT(mana, 0.0);

        int examples = 0;
        for (const TiXmlElement* e = g->FirstChildElement(); e; e = e->NextSiblingElement()) {
            ++examples;
            int points = 0;
            for (const TiXmlElement* p = e->FirstChildElement(); p; p = p->NextSiblingElement()) {
                ++points;
                ASSERT_TRUE(isPixel(p->Attribute("x"), GestureGen::screenWidth))
                    << "example " << examples << ", point " << points;
                ASSERT_TRUE(isPixel(p->Attribute("y"), GestureGen::screenHeight))
                    << "example " << examples << ", point " << points;
            }
            EXPECT_GE(points, 6) << "example " << examples;
        }
        EXPECT_GE(examples, 20);
    }
    // Catches missing and unknown spells alike, and case counts: "life" would not stand in for
    // "Life".
    EXPECT_EQ(found, expected);
}

} // namespace
