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
        writeObject("brute", "brute = {}\nfunction brute.make(id) return Character(id) end\n");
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

    // The block message for block with a record per identifier, its block loaded here.
    void receiveRecords(Lumbra::LevelBlock* block, const std::vector<std::string>& ids)
    {
        BitStream payload;
        NetworkTest::writeName(payload, block->getID());
        for (const std::string& id : ids) {
            NetworkTest::writeName(payload, id + "network");
            NetworkTest::writeObjectState(payload, 1, 2, 3, false, false);
        }
        const std::vector<unsigned char> bytes = NetworkTest::message(102, payload);
        network.receiveMessage(bytes.data(), bytes.size());
    }

    void loaded(Lumbra::LevelBlock* block)
    {
        Lumbra::LevelEvent e(Lumbra::LevelEvent::BLOCK_LOADED, block);
        level.raise(&e, true);
    }

    static std::string boxIn(Lumbra::LevelBlock* block, int n)
    {
        return Lumbra::composeID("box", block->getID() + "box" + std::to_string(n));
    }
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

// A record makes only a thing (what a spell drops), only in the block its message names.
TEST_F(BlockObjectsTest, ARecordMakesNoCharacterAndNothingForAnotherBlock)
{
    Lumbra::OgreLevelBlock* cliff = level.addPlacedBlock("cliff", 1500, true, "LV_b3_");
    loaded(ledge);
    loaded(cliff);
    const struct {
        const char* what;
        std::string id;
    } cases[] = {
        {"a character", Lumbra::composeID("brute", ledge->getID() + "x1")},
        {"a box of another block", boxIn(cliff, 1)},
    };
    for (const auto& c : cases) {
        receiveRecords(ledge, {c.id});
        EXPECT_EQ(Lumbra::GameObjectCollection::getSingleton().get(c.id), nullptr) << c.what;
    }
    EXPECT_TRUE(ledge->getObjects().empty());
    EXPECT_TRUE(cliff->getObjects().empty());
}

// However many records a peer sends, a message and a block make a bounded number of objects.
TEST_F(BlockObjectsTest, ObjectsMadeFromRecordsAreCappedPerMessageAndPerBlock)
{
    using Lumbra::NetworkReplicator;
    loaded(ledge);
    int n = 0;
    std::vector<std::string> many;
    for (int i = 0; i < 100; ++i)
        many.push_back(boxIn(ledge, n++));
    receiveRecords(ledge, many);
    EXPECT_EQ(ledge->getObjects().size(), std::size_t(NetworkReplicator::MAX_MADE_PER_MESSAGE));
    for (int message = 0; message < 20; ++message) {
        std::vector<std::string> few;
        for (int i = 0; i < NetworkReplicator::MAX_MADE_PER_MESSAGE; ++i)
            few.push_back(boxIn(ledge, n++));
        receiveRecords(ledge, few);
    }
    EXPECT_EQ(ledge->getObjects().size(), std::size_t(NetworkReplicator::MAX_MADE_PER_BLOCK));
}

} // namespace
