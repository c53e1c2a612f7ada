#include "core/NameHelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace Lumbra;

namespace {

TEST(NameHelpers, ComposeID)
{
    const struct {
        std::string name;
        std::string owner;
        std::string id;
    } cases[] = {
        {"forest1", "testLevel", "forest1@testLevel_"},
        {"b", "a_c", "a_b@c_"},
        {"b", "a_c_", "a_b@c_"}, // an owner ending in "_" gets no second one
        {"b", "a_c_d", "a_c_b@d_"}, // only the last segment moves behind the name
        {"b", "_c", "b@c_"}, // empty prefix: no joining "_"
        {"b", "", "b@_"},
        {"b", "_", "b@_"},
        {"box", "forest1@testLevel_", "box@forest1@testLevel_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(composeID(c.name, c.owner), c.id) << c.name << " / " << c.owner;
    }
}

TEST(NameHelpers, NamePrefix)
{
    const struct {
        std::string name;
        int k;
        std::string prefix;
    } cases[] = {
        {"a_b_c", 0, "a_"}, {"a_b_c", 1, "a_b_"}, {"a_b_c", 2, "a_b_c"}, // fewer underscores: whole
                                                                         // name
        {"_a_b", 0, "_a_"}, // the search starts at the second character
        {"a__b", 1, "a__"}, {"abc", 0, "abc"},    {"", 0, ""},           {"a_b", -1, "a_b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namePrefix(c.name, c.k), c.prefix) << c.name << " / " << c.k;
    }
}

TEST(NameHelpers, NamePart)
{
    const struct {
        std::string text;
        std::string part;
    } cases[] = {
        {"a_b@c_", "b"},
        {"lvl_blk_box@x_", "box"},
        {"x_y_z_", "z_"}, // the last "_" stays part of it
        {"a_b_c", "b_c"},
        {"a_b", "a_b"}, // fewer than two: the whole text
        {"forest1@testLevel_", "forest1"},
        {"a@b_c@d_e", "c"}, // cut at the first "@" after the second-to-last "_"
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namePart(c.text), c.part) << c.text;
    }
}

TEST(NameHelpers, NamePartRecoversTheNameOfAComposedID)
{
    for (const std::string owner : {"testLevel", "a_c", "lvl_blk_", "x_y_z", "_c"}) {
        EXPECT_EQ(namePart(composeID("box", owner)), "box") << owner;
    }
}

// An object built again from its kind under the owner recovered from its identifier gets the
// same identifier.
TEST(NameHelpers, OwnerOfRecomposesTheSameID)
{
    for (const char* owner : {"LV_meadowpickups@b2_c1_", "dummyEditor", "x_", "a_b_c_d", "c"}) {
        const std::string id = composeID("crate", owner);
        EXPECT_EQ(composeID("crate", ownerOf(id, "crate")), id) << owner;
    }
    EXPECT_EQ(ownerOf("LV_b2_wall@w1_", "crate"), "LV_b2_wall@w1_");
}

} // namespace
