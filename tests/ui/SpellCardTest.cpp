// The spell card the HUD and the in-game menu show: the costs it tells the player are those the
// game charges, read from the gesture file, so changing one without the other fails here.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#ifndef TARVOK_SPELL_CARD
#error "TARVOK_SPELL_CARD must name content/html/spells.html"
#endif
#ifndef TARVOK_SHIPPED_GESTURES
#error "TARVOK_SHIPPED_GESTURES must name the gesture file in content/gestures"
#endif

namespace {

struct Costs {
    int mana = 0;
    int health = 0;
    bool operator==(const Costs& o) const { return mana == o.mana && health == o.health; }
};

void PrintTo(const Costs& c, std::ostream* out)
{
    *out << "mana " << c.mana << ", health " << c.health;
}

// Gesture name -> costs, as the game reads them (a missing cost is 0).
std::map<std::string, Costs> gestureCosts(const char* path)
{
    std::map<std::string, Costs> out;
    TiXmlDocument doc(path);
    if (!doc.LoadFile()) {
        ADD_FAILURE() << path << ": " << doc.ErrorDesc();
        return out;
    }
    const TiXmlElement* root = doc.FirstChildElement("gestures");
    for (const TiXmlElement* g = root ? root->FirstChildElement("gesture") : nullptr; g;
         g = g->NextSiblingElement("gesture")) {
        Costs c;
        g->QueryIntAttribute("mana", &c.mana);
        g->QueryIntAttribute("health", &c.health);
        const char* name = g->Attribute("name");
        if (!out.emplace(name ? name : "", c).second)
            ADD_FAILURE() << path << ": gesture \"" << name << "\" twice";
    }
    return out;
}

// Spell name -> costs, from the card's rows: an element with data-spell, data-mana and
// data-health. The card writes its cost text from these.
std::map<std::string, Costs> cardCosts(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(html.empty()) << path << " is missing or empty";
    std::map<std::string, Costs> out;
    const std::regex tag(R"re(<[^>]*\bdata-spell="([^"]*)"[^>]*>)re");
    const std::regex mana(R"re(\bdata-mana="(-?[0-9]+)")re");
    const std::regex health(R"re(\bdata-health="(-?[0-9]+)")re");
    for (std::sregex_iterator it(html.begin(), html.end(), tag), end; it != end; ++it) {
        const std::string element = (*it)[0];
        const std::string name = (*it)[1];
        std::smatch m;
        std::smatch h;
        if (!std::regex_search(element, m, mana) || !std::regex_search(element, h, health)) {
            ADD_FAILURE() << "the card's row \"" << name << "\" lacks data-mana or data-health";
            continue;
        }
        if (!out.emplace(name, Costs{std::stoi(m[1]), std::stoi(h[1])}).second)
            ADD_FAILURE() << "the card shows \"" << name << "\" twice";
    }
    return out;
}

TEST(SpellCardTest, ShowsEverySpellOfTheGestureFileWithItsCosts)
{
    const auto game = gestureCosts(TARVOK_SHIPPED_GESTURES);
    const auto card = cardCosts(TARVOK_SPELL_CARD);
    ASSERT_FALSE(game.empty()) << "no gestures in " << TARVOK_SHIPPED_GESTURES;
    for (const auto& [name, costs] : game) {
        const auto row = card.find(name);
        if (row == card.end())
            ADD_FAILURE() << "the card does not show \"" << name << "\"";
        else
            EXPECT_EQ(row->second, costs) << "costs of \"" << name << "\"";
    }
    for (const auto& entry : card)
        EXPECT_TRUE(game.count(entry.first))
            << "the card shows \"" << entry.first << "\", which is no gesture of the game";
}

} // namespace
