/*
 * Checks that game objects are found, replaced and dropped under a key cut from their identifier.
 * One table test tries the key function alone. The fixture tests then add objects to a collection
 * and look them up, partly with identifiers that differ behind the key. gtest builds the fixture
 * anew for each test, so no entry carries over from one test to the next.
 */
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"

#include <gtest/gtest.h>

#include <string>

using namespace Lumbra;

namespace {

TEST(GameObjectCollectionKey, UpToTheThirdUnderscoreAfterTheFirstCharacter)
{
    const struct {
        std::string id;
        std::string key;
    } cases[] = {
        {"", ""},
        {"box", "box"},
        {"a_b_c", "a_b_c"}, // two underscores
        {"a_b_c_", "a_b_c_"}, // the third is the last character
        {"a_b_c_d", "a_b_c_"}, // three
        {"a_b_c_d_e", "a_b_c_"}, // four: cut at the third
        {"_a_b_c", "_a_b_c"}, // the one at index 0 does not count
        {"_a_b_c_d", "_a_b_c_"},
        {"a___b", "a___"}, // adjacent underscores each count
        {"__", "__"},
        {"lvl_blk_box@x__renderer", "lvl_blk_box@x_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameObjectCollection::collectionKey(c.id), c.key) << '"' << c.id << '"';
    }
}

class GameObjectCollectionFixture : public ::testing::Test {
protected:
    GameObjectCollection collection; // the process-wide instance while the test runs
};

TEST_F(GameObjectCollectionFixture, FindsObjectsByAnyIdentifierWithTheirKey)
{
    GameObject box("lvl_blk_box@x_");
    collection.add(&box);

    EXPECT_EQ(&GameObjectCollection::getSingleton(), &collection);
    EXPECT_EQ(collection.get("lvl_blk_box@x_"), &box);
    // The third underscore is the first of the double one, so the key is lvl_blk_box@x_ and the
    // lookup finds the box.
    EXPECT_EQ(collection.get("lvl_blk_box@x__actor"), &box);
    EXPECT_EQ(collection.get("lvl_blk_other"), nullptr);
    EXPECT_EQ(collection.size(), 1u) << "get must not insert";

    EXPECT_FALSE(collection.remove("lvl_blk_other"));
    EXPECT_TRUE(collection.remove("lvl_blk_box@x__actor"));
    EXPECT_EQ(collection.get("lvl_blk_box@x_"), nullptr);
    EXPECT_FALSE(collection.remove("lvl_blk_box@x_"));
}

TEST_F(GameObjectCollectionFixture, LaterObjectWithTheSameKeyReplacesTheEarlier)
{
    // Both identifiers are cut to a_b_c_, so the second add takes over the entry and the size
    // stays 1.
    GameObject first("a_b_c_first");
    GameObject second("a_b_c_second");
    collection.add(&first);
    collection.add(&second);
    EXPECT_EQ(collection.get("a_b_c_first"), &second);
    EXPECT_EQ(collection.size(), 1u);
}

TEST_F(GameObjectCollectionFixture, DestroyedObjectTakesOnlyItsOwnEntryAlong)
{
    auto* gone = new GameObject("gone");
    collection.add(gone);
    delete gone;
    // Without removal on destruction this lookup would return a dangling pointer.
    EXPECT_EQ(collection.get("gone"), nullptr);

    // The stale object's key now maps to its replacement, which must stay.
    auto* stale = new GameObject("a_b_c_old");
    GameObject replacement("a_b_c_new");
    collection.add(stale);
    collection.add(&replacement);
    delete stale;
    EXPECT_EQ(collection.get("a_b_c_"), &replacement);
}

} // namespace
