#include "Spells.h"

#include <cmath>
#include <cstddef>
#include <sstream>

namespace GestureGen {

namespace {

const double pi = 3.141592653589793;

// The recognizer compares the directions of successive steps along the stroke, not rotated to a
// common angle, so the shapes are chosen to differ in the order of their directions: no two share
// more than about half of their length at a similar heading.

Plan life(Random& rng)
{
    const double foot = rng.uniform(0.55, 0.75);
    return {{0.0, 0.0, false}, {0.0, 1.0, true}, {foot, 1.0, false}};
}

Plan health(Random& rng)
{
    const double dip = rng.uniform(0.25, 0.35);
    return {{0.0, rng.uniform(0.5, 0.6), false}, {dip, 1.0, true}, {1.0, 0.0, false}};
}

// An arrow to the right: the shaft, then one barb back towards the tail.
Plan arrowRight(Random& rng)
{
    const double barb = rng.uniform(0.28, 0.4);
    const double spread = rng.uniform(25.0, 45.0) * pi / 180.0;
    return {{0.0, 0.0, false},
            {1.0, 0.0, true},
            {1.0 - barb * std::cos(spread), -barb * std::sin(spread), false}};
}

Plan theForceRight(Random& rng)
{
    return arrowRight(rng);
}

Plan theForceLeft(Random& rng)
{
    Plan plan = arrowRight(rng);
    for (Waypoint& w : plan)
        w.x = -w.x;
    return plan;
}

Plan block(Random& rng)
{
    return {{0.0, 0.0, false},
            {1.0, 0.0, true},
            {1.0, 1.0, true},
            {0.0, 1.0, true},
            {0.0, rng.uniform(-0.08, 0.1), false}};
}

// A table top on two legs: up the left leg, across, down the right one.
Plan platform(Random& rng)
{
    const double leg = rng.uniform(0.35, 0.55);
    return {{0.0, leg, false}, {0.0, 0.0, true}, {1.0, 0.0, true}, {1.0, leg, false}};
}

// Anticlockwise on the screen from the top; never quite round, and it closes a little long or
// short, sometimes spiralling in or out.
Plan forceField(Random& rng)
{
    const double sweep = 2.0 * pi + rng.uniform(-10.0, 40.0) * pi / 180.0;
    const double drift = rng.uniform(-0.12, 0.12);
    const double egg = rng.uniform(0.0, 0.06);
    const double eggPhase = rng.uniform(0.0, 2.0 * pi);
    const int steps = 48;
    Plan plan;
    for (int k = 0; k <= steps; ++k) {
        const double f = static_cast<double>(k) / steps;
        const double a = -0.5 * pi - f * sweep;
        const double r = 1.0 + drift * f + egg * std::sin(2.0 * a + eggPhase);
        plan.push_back({r * std::cos(a), r * std::sin(a), false});
    }
    return plan;
}

} // namespace

const std::vector<Spell>& spells()
{
    static const std::vector<Spell> all = {
        {"Life", -60, 0, "a capital L: straight down, then right", life},
        {"health", -30, 25, "a tick: a short stroke down-right, then a long one up-right", health},
        {"theForceRight", -10, 0,
         "an arrow to the right: a long stroke right, then a short hook back up-left",
         theForceRight},
        {"theForceLeft", -10, 0,
         "an arrow to the left: a long stroke left, then a short hook back up-right", theForceLeft},
        {"block", -15, 0, "a square from its top-left corner: right, down, left, back up", block},
        {"platform", -20, 0, "a table: up a short leg, a long stroke right, down the other leg",
         platform},
        {"forceField", -40, 0,
         "a circle from its top, going left (anticlockwise) all the way round", forceField},
    };
    return all;
}

std::vector<std::vector<Stroke>> drawSpells(const HandStyle& style, std::uint64_t seed, int count)
{
    std::vector<std::vector<Stroke>> strokes;
    const std::vector<Spell>& all = spells();
    for (std::size_t i = 0; i < all.size(); ++i) {
        HandModel hand(style, seed ^ ((i + 1) * 0x9E3779B97F4A7C15ull));
        std::vector<Stroke> drawn;
        for (int k = 0; k < count; ++k)
            drawn.push_back(hand.draw(all[i].plan(hand.random())));
        strokes.push_back(drawn);
    }
    return strokes;
}

std::string gestureFile(const std::vector<std::vector<Stroke>>& strokes, std::uint64_t seed,
                        int count)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- Written by tarvok-gesturegen, seed " << seed << ", " << count
        << " examples per gesture; change the tool and run it again instead of editing. -->\n"
        << "<gestures>\n";
    const std::vector<Spell>& all = spells();
    for (std::size_t i = 0; i < all.size() && i < strokes.size(); ++i) {
        out << "  <gesture name=\"" << all[i].name << "\" mana=\"" << all[i].mana << "\" health=\""
            << all[i].health << "\">\n";
        for (const Stroke& stroke : strokes[i]) {
            out << "    <example>\n";
            for (const Pixel& p : stroke)
                out << "      <point x=\"" << p.x << "\" y=\"" << p.y << "\"/>\n";
            out << "    </example>\n";
        }
        out << "  </gesture>\n";
    }
    out << "</gestures>\n";
    return out.str();
}

} // namespace GestureGen
