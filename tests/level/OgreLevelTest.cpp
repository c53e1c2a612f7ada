// The streamed level in a live scene: where blocks go, how they are found by x, walled off,
// closed and released, where the player and the finish go, and when the level is won.
#include "LevelStage.h"

#include "core/DVector3.h"
#include "core/NameHelpers.h"
#include "physics/StaticWallBodyComponent.h"
#include "presentation/OgreRendererComponent.h"

#include <OGRE/OgreSceneNode.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Lumbra;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAreArray;

namespace {

// Adds to the stage a way to load several blocks at once, and helpers that turn blocks and walls
// into identifiers and numbers, which read well in a failed comparison.
class OgreLevelTest : public LumbraTest::LevelStage {
protected:
    // Loads the level's next n blocks in loading order.
    void load(int n)
    {
        // Counts only the calls that returned a block, so a level that runs out early is reported
        // here and not just by a later check.
        int loaded = 0;
        printed([&] {
            for (int i = 0; i < n; ++i)
                loaded += level->loadNextBlock() != nullptr;
        });
        EXPECT_EQ(loaded, n);
    }

    static std::vector<std::string> ids(const std::vector<LevelBlock*>& blocks)
    {
        std::vector<std::string> result;
        for (LevelBlock* b : blocks)
            result.push_back(b->getID());
        return result;
    }

    // -1 for a wall that is not there.
    static double wallX(StaticWallBodyComponent* wall)
    {
        // No wall in these tests is expected below x 1000, so -1 cannot be mistaken for a real
        // position.
        return wall ? wall->getWallPosition().x : -1.0;
    }
};

} // namespace

TEST_F(OgreLevelTest, BlocksAreLaidEdgeToEdgeFromWhereTheLoadModeStarts)
{
    struct Case {
        const char* what;
        int mode;
        std::vector<int> widths;
        std::vector<int> centres;
        double cursor;
    };
    // The cursor is the edge where the next block begins. Half the width is rounded down, but the
    // cursor moves by the full width: 999 puts the centre at 499 and the cursor at 999, so the
    // next centre is 999 + 500 = 1499. Backwards the same width gives 400000 - 499 = 399501 and a
    // cursor of 399001, then 399001 - 500 = 398501.
    const Case cases[] = {
        {"two of 1000", Level::LEFT_TO_RIGHT, {1000, 1000}, {500, 1500}, 2000},
        {"an odd width", Level::LEFT_TO_RIGHT, {999, 1000}, {499, 1499}, 1999},
        {"backwards", Level::RIGHT_TO_LEFT, {1000, 1000}, {399500, 398500}, 398000},
        {"an odd width backwards", Level::RIGHT_TO_LEFT, {999, 1000}, {399501, 398501}, 398001},
    };
    // Runs on through all cases, so that no block identifier, and no node name made from it, comes
    // up twice.
    int n = 0;
    for (const Case& c : cases) {
        // The level has no blocks of its own here; the test makes them and keeps them in placed,
        // which owns them until the case ends.
        makeLevel(0, c.mode);
        EXPECT_EQ(level->getPlacementCursor(), c.mode == Level::LEFT_TO_RIGHT ? 0.0 : 400000.0);
        std::vector<std::unique_ptr<OgreLevelBlock>> placed;
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            placed.push_back(std::make_unique<OgreLevelBlock>("b" + std::to_string(n++) + "@x_"));
            placed.back()->setWidth(c.widths[i]);
            printed([&] { level->placeBlock(placed.back().get()); });
            EXPECT_EQ(placed.back()->getPosition().x, c.centres[i]) << c.what << ", block " << i;
            Ogre::SceneNode* node = placed.back()->getSceneNode();
            ASSERT_NE(node, nullptr) << c.what;
            EXPECT_EQ(node->getName(), placed.back()->getID() + "Node");
            EXPECT_EQ(node->getPosition().x, c.centres[i]) << c.what << ", block " << i;
        }
        EXPECT_EQ(level->getPlacementCursor(), c.cursor) << c.what;
    }
}

TEST_F(OgreLevelTest, ABlockHoldsTheXsStrictlyInsideItAndAMissListsTheBlocksOncePerRun)
{
    makeLevel(2, Level::LEFT_TO_RIGHT);
    load(2);
    // One line for each loaded block with its left and right edge: the centres 500 and 1500, less
    // and plus half of 1000.
    const std::string listing = "field@A_ 0 <-> 1000\nfield@B_ 1000 <-> 2000\n";
    struct Step {
        int x;
        char owner; // 0: none
        std::string output;
    };
    // The order of the steps matters, because the level remembers whether the last lookup missed.
    // The first miss prints the listing, the next two stay silent even though 0 is a different x,
    // and the hit at 500 makes the following miss print again. The edges 0, 1000 and 2000 belong
    // to no block, not even the edge two blocks share.
    const Step steps[] = {
        {1000, 0, "No current block found for 1000 in : \n" + listing},
        {1000, 0, ""},
        {0, 0, ""},
        {500, 'A', ""},
        {1000, 0, "No current block found for 1000 in : \n" + listing},
        {1, 'A', ""},
        {999, 'A', ""},
        {1001, 'B', ""},
        {1999, 'B', ""},
        {2000, 0, "No current block found for 2000 in : \n" + listing},
    };
    for (const Step& s : steps) {
        LevelBlock* found = nullptr;
        EXPECT_EQ(printed([&] { found = level->getBlockAt(s.x); }), s.output) << s.x;
        EXPECT_EQ(found, s.owner ? block(s.owner) : nullptr) << s.x;
    }
}

TEST_F(OgreLevelTest, BlockCoordinatesAreRelativeToTheBlockHoldingX)
{
    makeLevel(2, Level::LEFT_TO_RIGHT);
    load(2);
    DVector3 local;
    // Block B holds 1250 and has its centre at 1500, so x becomes 1250 - 1500 = -250 while y and z
    // pass through. Nothing may be printed on a hit.
    EXPECT_EQ(printed([&] { local = level->toBlockCoordinates(DVector3(1250, 30, -5)); }), "");
    EXPECT_EQ(local.x, -250);
    EXPECT_EQ(local.y, 30);
    EXPECT_EQ(local.z, -5);
    // The way back needs the block as an argument, since -250 alone does not tell which block it
    // is relative to: -250 + 1500 = 1250.
    const DVector3 world = level->toWorldCoordinates(local, block('B'));
    EXPECT_EQ(world.x, 1250);

    // The last block ends at 2000, so 2500 has no block. The result is then the zero vector, and
    // local must lose the values it had from the first conversion.
    const std::string out =
        printed([&] { local = level->toBlockCoordinates(DVector3(2500, 30, -5)); });
    EXPECT_THAT(out,
                HasSubstr("OgreLevel::toBlockCoordinates : no loaded block holds 2500,30,-5; "
                          "using 0,0,0\n"));
    EXPECT_EQ(local.x, 0);
    EXPECT_EQ(local.y, 0);
    EXPECT_EQ(local.z, 0);
}

TEST_F(OgreLevelTest, ObjectsInRadiusLieStrictlyInsideTheBoxAroundThePosition)
{
    makeLevel(2, Level::LEFT_TO_RIGHT);
    load(2);
    OgreLevelBlock* b = block('B'); // centre 1500, z kept between -30 and 70
    struct Placed {
        const char* id;
        double x; // block-relative
        double z;
        bool found;
    };
    // Radius 100 from 20 right of the centre: x between -80 and 120; z between -30 - 20 and
    // 70 + 20 around z 0.
    const Placed placed[] = {
        {"right_in", 119, 0, true},  {"right_out", 120, 0, false}, {"left_in", -79, 0, true},
        {"left_out", -80, 0, false}, {"back_in", 0, -49, true},    {"back_out", 0, -50, false},
        {"front_in", 0, 89, true},   {"front_out", 0, 90, false},
    };
    std::vector<std::string> expected;
    for (const Placed& p : placed) {
        auto* o = new GameObject(p.id);
        o->changePosition(p.x, 0, p.z);
        b->addObject(o);
        if (p.found)
            expected.push_back(p.id);
    }
    std::vector<std::string> found;
    // The position is given in world coordinates while the objects hold block-relative ones, so
    // 1520 has to become 20 before anything is compared.
    for (GameObject* o : level->getObjectsInRadius(100, DVector3(1520, 0, 0)))
        found.push_back(o->getID());
    // The order of the results is left open, but the set must match exactly, so whatever else the
    // block holds has to lie outside the box.
    EXPECT_THAT(found, UnorderedElementsAreArray(expected));

    std::vector<GameObject*> none;
    // A position outside every loaded block yields an empty list and an error line.
    const std::string out =
        printed([&] { none = level->getObjectsInRadius(100, DVector3(5000, 0, 0)); });
    EXPECT_TRUE(none.empty());
    EXPECT_THAT(out,
                HasSubstr("ERROR : Lumbra::OgreLevel::getObjectsInRadius : currentblock was "
                          "NULL\n"));
}

// One block is kept closed behind the player; closing the next releases it with its node and
// every body it brought (ground, objects, walls).
TEST_F(OgreLevelTest, ClosingABlockUnloadsTheOneClosedBeforeAndWallsOffTheOldestLoaded)
{
    struct Case {
        int mode;
        const char* order; // owners in loading order
    };
    const Case cases[] = {{Level::LEFT_TO_RIGHT, "ABCD"}, {Level::RIGHT_TO_LEFT, "DCBA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        makeLevel(4, c.mode);
        // Named by loading order, not by place: in the second case o0 is block D, the rightmost
        // one, and the same checks serve both directions.
        const std::string o0 = idOf(c.order[0]), o1 = idOf(c.order[1]), o2 = idOf(c.order[2]);
        const std::size_t before = bodies();
        load(1);
        // Kept for the unload check below, which expects exactly this many bodies to go.
        const std::size_t firstBlockBodies = bodies() - before;
        EXPECT_EQ(firstBlockBodies, 4u); // ground, crate, back and front wall
        // Three of the four blocks are now loaded.
        load(2);
        EXPECT_THAT(events.take(),
                    ElementsAre("BLOCK_LOADED " + o0, "BLOCK_LOADED " + o1, "BLOCK_LOADED " + o2));

        EXPECT_EQ(printed([&] { level->closeTrailingBlock(); }),
                  "OgreLevel::closeBlock : " + o0 + "\n");
        EXPECT_THAT(events.take(), ElementsAre("BLOCK_CLOSED " + o0));
        EXPECT_THAT(ids(level->getClosedBlocks()), ElementsAre(o0));
        EXPECT_THAT(ids(level->getLoadedBlocks()), ElementsAre(o1, o2));
        // The block after the closed one gets a wall on the side the player came from: its left
        // edge when loading to the right, its right edge when loading to the left. The other side
        // stays open.
        auto* next = block(c.order[1]);
        const double centre = next->getPosition().x;
        if (c.mode == Level::LEFT_TO_RIGHT) {
            EXPECT_EQ(wallX(next->getLeftWall()), centre - kWidth / 2);
            EXPECT_EQ(next->getRightWall(), nullptr);
        } else {
            EXPECT_EQ(wallX(next->getRightWall()), centre + kWidth / 2);
            EXPECT_EQ(next->getLeftWall(), nullptr);
        }
        // A closed block is still in the scene; only unloading removes its node.
        EXPECT_TRUE(scene->hasSceneNode(o0 + "Node"));

        // Counted again, because the wall put up by closing has added a body since the first
        // count.
        const std::size_t beforeUnload = bodies();
        EXPECT_EQ(printed([&] { level->unloadOldestClosedBlock(); }),
                  "OgreLevel::unloadBlock : " + o0 + "\n");
        EXPECT_THAT(events.take(), ElementsAre("BLOCK_BEFORE_UNLOAD " + o0));
        EXPECT_TRUE(level->getClosedBlocks().empty());
        EXPECT_EQ(level->getLoadedBlock(o0), nullptr);
        EXPECT_FALSE(scene->hasSceneNode(o0 + "Node"));
        EXPECT_EQ(bodies(), beforeUnload - firstBlockBodies);

        // The first call finds no closed block, as o0 is already unloaded, so it only closes o1.
        // The second has to release o1 before it closes o2, which the order of the three events
        // shows.
        printed([&] { level->closeTrailingBlock(); });
        printed([&] { level->closeTrailingBlock(); });
        EXPECT_THAT(
            events.take(),
            ElementsAre("BLOCK_CLOSED " + o1, "BLOCK_BEFORE_UNLOAD " + o1, "BLOCK_CLOSED " + o2));
        EXPECT_THAT(ids(level->getClosedBlocks()), ElementsAre(o2));
        EXPECT_FALSE(scene->hasSceneNode(o1 + "Node"));

        // The blocks still held, closed or not, must take their bodies along when the level goes.
        level.reset();
        EXPECT_EQ(bodies(), before);
    }
}

TEST_F(OgreLevelTest, StartingLoadsThreeBlocksAndPutsThePlayerAndTheFinishOnTheSecond)
{
    struct Case {
        int mode;
        const char* order;
        DVector3 finish; // the finish block's spawn point the finish stands on
        const char* spawnLine;
        DVector3 spawn;
    };
    // Block B has a spawn point at either end, -400, 60, 0 and 400, 60, 10 relative to its centre.
    // The player gets the one on the side loading starts from and the finish gets the other. To
    // the right the centre is 1500 and the player's x is 1500 - 400 = 1100; to the left it is
    // 398500 and 398500 + 400 = 398900. The player's y is 100 above the point's 60.
    const Case cases[] = {
        {Level::LEFT_TO_RIGHT, "ABC", DVector3(400, 60, 10), "1100,160,0", DVector3(1100, 160, 0)},
        {Level::RIGHT_TO_LEFT, "CBA", DVector3(-400, 60, 0), "398900,160,10",
         DVector3(398900, 160, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        makeLevel(3, c.mode);
        // Lives inside the loop, so it is gone before the next case makes a new level.
        OgreLevelPagingManager paging(level.get());
        const std::string out = printed([&] { paging.start(); });
        const std::string o0 = idOf(c.order[0]), o1 = idOf(c.order[1]), o2 = idOf(c.order[2]);
        EXPECT_THAT(events.take(),
                    ElementsAre("BLOCK_LOADED " + o0, "BLOCK_LOADED " + o1, "BLOCK_LOADED " + o2,
                                "BLOCK_CLOSED " + o0));
        EXPECT_THAT(ids(level->getClosedBlocks()), ElementsAre(o0));
        EXPECT_THAT(ids(level->getLoadedBlocks()), ElementsAre(o1, o2));

        OgreLevelBlock* second = block('B');
        // Of three blocks, the last but one in loading order is B in both directions.
        ASSERT_EQ(level->getFinishBlock(), second);
        // Walled on both sides: behind (the closed block) and at the finish.
        const double centre = second->getPosition().x;
        EXPECT_EQ(wallX(second->getLeftWall()), centre - kWidth / 2);
        EXPECT_EQ(wallX(second->getRightWall()), centre + kWidth / 2);
        // The block beyond the finish is loaded but gets no side walls.
        OgreLevelBlock* last = block(c.order[2]);
        EXPECT_EQ(last->getLeftWall(), nullptr);
        EXPECT_EQ(last->getRightWall(), nullptr);

        // Found by its content name; LevelIdentifiersTest checks the rest of its identifier.
        const auto& objects = second->getObjects();
        auto finish = std::find_if(objects.begin(), objects.end(),
                                   [&](GameObject* o) { return namePart(o->getID()) == "finish"; });
        ASSERT_NE(finish, objects.end());
        // The finish keeps a block-relative position, while the player below is checked in world
        // coordinates.
        EXPECT_EQ((*finish)->getPosition().x, c.finish.x);
        EXPECT_EQ((*finish)->getPosition().y, c.finish.y);
        EXPECT_EQ((*finish)->getPosition().z, c.finish.z);
        auto* look = dynamic_cast<OgreRendererComponent*>(
            (*finish)->getComponent("Lumbra::RendererComponent"));
        ASSERT_NE(look, nullptr);
        ASSERT_NE(look->getSceneNode(), nullptr);
        EXPECT_EQ(look->getSceneNode()->getParentSceneNode(), second->getSceneNode());

        EXPECT_THAT(
            out, HasSubstr(std::string("OgreLevel::spawnPlayerOnBlock : ") + c.spawnLine + "\n"));
        EXPECT_EQ(player->getPosition().x, c.spawn.x);
        EXPECT_EQ(player->getPosition().y, c.spawn.y);
        EXPECT_EQ(player->getPosition().z, c.spawn.z);
    }
}

TEST_F(OgreLevelTest, TheLevelIsWonOnceWhenThePlayerReachesTheFinishSpawnPoint)
{
    struct Case {
        int mode;
        double justShort;
        double reached; // the finish block's far spawn point, in world x
        double beyond;
    };
    // The far spawn point lies 400 from the centre of B: 1500 + 400 = 1900, or 398500 - 400 =
    // 398100 when loading to the left. The first value stops one unit before it.
    const Case cases[] = {
        {Level::LEFT_TO_RIGHT, 1899, 1900, 1950},
        {Level::RIGHT_TO_LEFT, 398101, 398100, 398050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        makeLevel(3, c.mode);
        OgreLevelPagingManager paging(level.get());
        printed([&] { paging.start(); });
        // Drops the load and close events from starting, so that only those caused by moving the
        // player are left to check.
        events.take();

        player->changePosition(c.justShort, 160, 0);
        EXPECT_TRUE(events.take().empty());
        EXPECT_FALSE(level->hasWon());
        // Standing exactly at the point is enough. The player's y of 160 and z of 0 differ from
        // the point's, so x alone decides.
        player->changePosition(c.reached, 160, 0);
        EXPECT_THAT(events.take(), ElementsAre("ON_WON"));
        EXPECT_TRUE(level->hasWon());
        // Going past the point and coming back to it must not raise the event a second time.
        player->changePosition(c.beyond, 160, 0);
        player->changePosition(c.reached, 160, 0);
        EXPECT_TRUE(events.take().empty());
    }
}
