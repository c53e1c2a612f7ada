// What a level block keeps without a scene: its object list and the objects it owns, the line its
// placement prints; and the pager's block window.
#include "core/GameObject.h"
#include "core/LiveObjects.h"
#include "level/OgreLevelBlock.h"
#include "level/OgreLevelPagingManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace Lumbra;
using testing::ElementsAre;

namespace {

// Counts its own deletions.
class Counted : public GameObject {
public:
    Counted(const std::string& id, int& deletions) : GameObject(id), deletions(deletions) {}
    ~Counted() override { ++deletions; }

private:
    // Held by reference so the count can still be read once the object is gone; the int must
    // outlive the object.
    int& deletions;
};

} // namespace

TEST(LevelBlockListTest, RemovingAnIdentifierDropsEveryEntryOfIt)
{
    OgreLevelBlock block("blk");
    auto* twice = new GameObject("twice");
    auto* other = new GameObject("other");
    block.addObject(twice);
    block.addObject(other);
    block.addObject(twice);
    // An identifier that is not in the list changes nothing: all three entries stay, in the order
    // they were added.
    block.removeObject("unknown");
    EXPECT_THAT(block.getObjects(), ElementsAre(twice, other, twice));
    block.removeObject("twice");
    EXPECT_THAT(block.getObjects(), ElementsAre(other));
    // The object itself stays: whoever removed it owns it now.
    EXPECT_TRUE(LiveObjects::contains(twice));
    delete twice;
}

TEST(LevelBlockListTest, ABlockDeletesEachOfItsObjectsOnce)
{
    struct Case {
        const char* what;
        std::function<void(OgreLevelBlock&, GameObject*)> fill;
    };
    const Case cases[] = {
        {"listed once", [](OgreLevelBlock& b, GameObject* o) { b.addObject(o); }},
        {"listed twice",
         [](OgreLevelBlock& b, GameObject* o) {
             b.addObject(o);
             // The list now has two entries for one object, so deleting once per entry would
             // destroy it twice.
             b.addObject(o);
         }},
        {"deleted by the game first",
         [](OgreLevelBlock& b, GameObject* o) {
             b.addObject(o);
             // The block still had this object listed when it was deleted; the count must stay at
             // 1 when the block goes.
             delete o;
         }},
    };
    for (const Case& c : cases) {
        int deletions = 0;
        {
            // The inner scope ends the block's life before the count is checked, while deletions
            // is still alive for the destructor to write to.
            OgreLevelBlock block("blk");
            c.fill(block, new Counted("crate", deletions));
        }
        EXPECT_EQ(deletions, 1) << c.what;
    }
}

TEST(LevelBlockListTest, SettingTheXPositionPrintsWhereTheBlockNowIs)
{
    OgreLevelBlock block("blk@lvl_");
    testing::internal::CaptureStdout();
    // Y is set first so that the line printed for x must carry it, as 500,100,0. Anything this
    // call prints is captured and dropped, leaving only the output of setXPosition for the exact
    // comparison.
    block.setYPosition(100);
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    block.setXPosition(500);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OgreLevelBlock::setXPosition : blk@lvl_ op 500,100,0\n");
    EXPECT_EQ(block.getPosition().x, 500);
    EXPECT_EQ(block.getPosition().y, 100);
}

TEST(LevelPagerWindowTest, OnlyAnOddBlockWindowIsTaken)
{
    OgreLevelPagingManager pager(nullptr);
    struct Step {
        int n;
        bool taken;
        int window;
    };
    // The steps share one pager, so their order matters: 5 is taken, then 4, 6 and 0 are refused
    // and leave 5 in place, and 3 shows that a refusal does not block a later change.
    const Step steps[] = {{5, true, 5}, {4, false, 5}, {6, false, 5}, {0, false, 5}, {3, true, 3}};
    for (const Step& s : steps) {
        EXPECT_EQ(pager.setBlockWindow(s.n), s.taken) << s.n;
        EXPECT_EQ(pager.getBlockWindow(), s.window) << s.n;
    }
}
