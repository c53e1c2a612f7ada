/*
 * Checks the bookkeeping of a Level without any scene: the order of its blocks, the way from one
 * block to the next, and who owns the players. Block tests build a level with levelOf, which adds
 * the files and then sets the load mode, and they name blocks through idOf, which repeats the
 * identifier the level composes. Table rows each get a fresh level, so no state passes between
 * them. Players are made with new and handed to the level, and LiveObjects tells afterwards
 * whether they still exist.
 */
#include "core/GameObject.h"
#include "core/LiveObjects.h"
#include "level/Level.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Lumbra;

namespace {

// A level of blocks named by their files, all for the owner "lvl".
std::unique_ptr<Level> levelOf(const std::vector<std::string>& files, int mode)
{
    auto level = std::make_unique<Level>("lvl");
    for (const std::string& file : files) {
        level->addBlock(file, "lvl");
    }
    // Set once the blocks are in, because mode 2 is expected to start at the number of blocks: 3
    // for three files.
    level->setLoadMode(mode);
    return level;
}

// An empty name stays empty, so a row can write "" where no block is expected; "a" becomes
// "a@lvl_".
std::string idOf(const std::string& file)
{
    return file.empty() ? file : file + "@lvl_";
}

} // namespace

TEST(LevelTest, BlocksKeepTheirOrderAndFilesUnderComposedIdentifiers)
{
    auto level = levelOf({"forest1", "cave", "forest1"}, 1);
    EXPECT_EQ(level->getBlockIDs(),
              (std::vector<std::string>{"forest1@lvl_", "cave@lvl_", "forest1@lvl_"}));
    // Both "forest1" entries share one identifier, so three blocks leave only two entries in the
    // map from identifier to file.
    EXPECT_EQ(level->getBlockFiles().at("cave@lvl_"), "cave");
    EXPECT_EQ(level->getBlockFiles().size(), 2u);
}

TEST(LevelTest, TheNextBlockFollowsTheLoadModeAndDirection)
{
    // "a" comes twice: forwards finds its first entry, backwards its last.
    const std::vector<std::string> files{"a", "b", "c", "a", "d"};
    struct Case {
        int mode;
        const char* block;
        bool backwards;
        const char* expected;
    };
    // Mode 1 steps up the list and mode 2 down it; backwards turns either round. In mode 2, "a" is
    // found at its last entry, index 3, so the next block is "c" at index 2. Mode 3 steps as mode
    // 2 does. An unknown block and a step past either end both give an empty identifier.
    const Case cases[] = {
        {1, "b", false, "c"}, {1, "b", true, "a"},  {1, "d", false, ""}, {1, "a", true, "c"},
        {1, "a", false, "b"}, {1, "x", false, ""},  {1, "x", true, ""},  {2, "b", false, "a"},
        {2, "b", true, "c"},  {2, "a", false, "c"}, {2, "d", true, ""},  {2, "x", false, ""},
        {3, "c", false, "b"}, {3, "c", true, "a"},
    };
    for (const Case& c : cases) {
        auto level = levelOf(files, c.mode);
        EXPECT_EQ(level->getNextBlockID(idOf(c.block), c.backwards), idOf(c.expected))
            << "mode " << c.mode << ", " << c.block << (c.backwards ? " backwards" : "");
    }
}

TEST(LevelTest, TheFinishIsTheLastBlockButOneInLoadingDirection)
{
    struct Case {
        std::vector<std::string> files;
        int mode;
        const char* block;
        bool expected;
    };
    // With four blocks, mode 1 finishes at index 2 and mode 2 at index 1. With two blocks the
    // finish is the first one loaded. A single block or an empty level has no finish.
    const Case cases[] = {
        {{"a", "b", "c", "d"}, 1, "c", true},
        {{"a", "b", "c", "d"}, 1, "d", false},
        {{"a", "b", "c", "d"}, 1, "b", false},
        {{"a", "b", "c", "d"}, 2, "b", true},
        {{"a", "b", "c", "d"}, 2, "c", false},
        {{"a", "b"}, 1, "a", true},
        {{"a", "b"}, 2, "b", true},
        {{"a"}, 1, "a", false},
        {{"a"}, 2, "a", false},
        {{}, 1, "a", false},
    };
    for (const Case& c : cases) {
        auto level = levelOf(c.files, c.mode);
        EXPECT_EQ(level->isFinishBlock(idOf(c.block)), c.expected)
            << c.files.size() << " blocks, mode " << c.mode << ", " << c.block;
    }
}

TEST(LevelTest, TheLoadModeSetsWhereLoadingStarts)
{
    struct Case {
        int mode;
        std::vector<std::string> files;
        int index;
    };
    // The start lies one step outside the list, so that the first step lands on a block: -1 before
    // index 0, or 3 after index 2. Mode 7 is kept as given and starts at the end like mode 2.
    const Case cases[] = {
        {1, {"a", "b", "c"}, -1},
        {2, {"a", "b", "c"}, 3},
        {7, {"a", "b"}, 2},
        {2, {}, 0},
    };
    for (const Case& c : cases) {
        auto level = levelOf(c.files, c.mode);
        EXPECT_EQ(level->getLoadMode(), c.mode);
        EXPECT_EQ(level->getBlockIndex(), c.index) << "mode " << c.mode;
    }
}

TEST(LevelTest, TheOtherPlayerIsTheOneNotActive)
{
    struct Case {
        const char* what;
        bool first;
        bool second;
        int active; // 0 none, 1 or 2
        int expected;
    };
    const Case cases[] = {
        {"no players", false, false, 0, 0},    {"first active", true, true, 1, 2},
        {"second active", true, true, 2, 1},   {"none active", true, true, 0, 1},
        {"only the first", true, false, 1, 0}, {"only the second", false, true, 2, 1},
    };
    for (const Case& c : cases) {
        Level level("lvl");
        // Slot 0 stays null, so index 0 can mean "no player" both for the active one and for the
        // expected result.
        GameObject* players[3] = {nullptr, c.first ? new GameObject("p1") : nullptr,
                                  c.second ? new GameObject("p2") : nullptr};
        level.setPlayerObject1(players[1]);
        level.setPlayerObject2(players[2]);
        level.setActivePlayer(players[c.active]);
        EXPECT_EQ(level.getOtherPlayer(), players[c.expected]) << c.what;
    }
}

TEST(LevelTest, TheLevelDeletesItsPlayersOnceEach)
{
    struct Case {
        const char* what;
        std::function<void(Level&, GameObject*, GameObject*)> set;
    };
    // Every row has to account for both objects, since the checks below expect a and b to be gone.
    const Case cases[] = {
        {"two players",
         [](Level& l, GameObject* a, GameObject* b) {
             l.setPlayerObject1(a);
             l.setPlayerObject2(b);
         }},
        {"one object in both slots",
         [](Level& l, GameObject* a, GameObject* b) {
             l.setPlayerObject1(a);
             l.setPlayerObject2(a);
             // The level never receives b here, so the row deletes it itself.
             delete b;
         }},
        {"a player moved to the other slot",
         [](Level& l, GameObject* a, GameObject* b) {
             l.setPlayerObject1(a);
             l.setPlayerObject2(a);
             l.setPlayerObject1(b); // a stays, as the second player
             EXPECT_TRUE(LiveObjects::contains(a));
         }},
        {"a replaced player",
         [](Level& l, GameObject* a, GameObject* b) {
             l.setPlayerObject1(a);
             l.setActivePlayer(a);
             // No slot holds a any more, so it is deleted at once, and the active player has to be
             // cleared with it or it would point at a deleted object.
             l.setPlayerObject1(b);
             EXPECT_FALSE(LiveObjects::contains(a));
             EXPECT_EQ(l.getActivePlayer(), nullptr);
         }},
    };
    for (const Case& c : cases) {
        auto* a = new GameObject("a");
        auto* b = new GameObject("b");
        {
            // The inner scope destroys the level before the checks run.
            Level level("lvl");
            c.set(level, a, b);
        }
        EXPECT_FALSE(LiveObjects::contains(a)) << c.what;
        EXPECT_FALSE(LiveObjects::contains(b)) << c.what;
    }
}

TEST(LevelTest, NoBlocksAreLoadedBeforeStreaming)
{
    auto level = levelOf({"a", "b"}, 1);
    EXPECT_EQ(level->getNumberOfLoadedBlocks(), 0);
    // A null block must not pass for the last loaded one while nothing is loaded.
    EXPECT_FALSE(level->isLastLoadedBlock(nullptr));
    EXPECT_EQ(level->getLoadedBlock("a@lvl_"), nullptr);
}
