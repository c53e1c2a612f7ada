#include "tests/support/NetworkStage.h"
#include "tests/support/ScriptFixture.h"

#include "core/NameHelpers.h"
#include "network/LanNetworkManagerImp.h"

#include <gtest/gtest.h>

namespace {

using Lumbra::BitStream;
using Lumbra::LanNetworkManagerImp;

// Objects the other side made after the block was built (a spell's box) are built here too,
// from the content name their names carry, in the block their names carry.
class BlockObjectsTest : public LumbraTest::ScriptFixture {
protected:
    void SetUp() override
    {
        writeObject("box", "box = {}\nfunction box.make(id) return GameObject(id) end\n");
        start();
        Lumbra::Current::getSingleton().level = &level;
        Lumbra::Current::getSingleton().multiplayer = true;
        const std::vector<unsigned char> start{104, 's'};
        network.receiveMessage(start.data(), start.size());
        network.attachToLevel();
    }

    NetworkTest::StageLevel level;
    // Named as the game names its blocks: the level's owner part, the file, the block's place.
    Lumbra::OgreLevelBlock* ledge = level.addPlacedBlock("ledge", 500, true, "LV_b2_");
    LanNetworkManagerImp network;
};

TEST_F(BlockObjectsTest, AnObjectMadeOnTheOtherSideIsBuiltInItsBlock)
{
    ASSERT_EQ(ledge->getID(), "LV_ledge@b2_");
    // As a spell names its box: the block's identifier with the spell's counter.
    const std::string boxId = Lumbra::composeID("box", ledge->getID() + "box60006000");
    const std::string unknownId = Lumbra::composeID("nosuchkind", ledge->getID() + "x1");
    BitStream payload;
    NetworkTest::writeName(payload, ledge->getID());
    NetworkTest::writeName(payload, unknownId + "network");
    NetworkTest::writeObjectState(payload, 1, 1, 1, false, false);
    NetworkTest::writeName(payload, boxId + "network");
    NetworkTest::writeObjectState(payload, 10, 20, 30, false, false);
    const std::vector<unsigned char> block = NetworkTest::message(102, payload);
    network.receiveMessage(block.data(), block.size());
    Lumbra::LevelEvent loaded(Lumbra::LevelEvent::BLOCK_LOADED, ledge);
    level.raise(&loaded, true);

    Lumbra::GameObject* box = Lumbra::GameObjectCollection::getSingleton().get(boxId);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getID(), boxId);
    EXPECT_EQ(box->getPosition().y, 20);
    ASSERT_EQ(ledge->getObjects().size(), 1u);
    EXPECT_EQ(ledge->getObjects()[0], box);
    EXPECT_EQ(Lumbra::GameObjectCollection::getSingleton().get(unknownId), nullptr);
}

} // namespace
