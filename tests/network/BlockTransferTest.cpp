#include "tests/support/NetworkStage.h"

#include "core/CharacterChangedEvent.h"
#include "core/Delegate.h"
#include "core/LevelEvent.h"
#include "core/NetworkEvent.h"
#include "network/LanNetworkManagerImp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Lumbra::BitStream;
using Lumbra::LanNetworkManagerImp;
using Lumbra::LevelEvent;
using NetworkTest::message;
using NetworkTest::networkOf;
using NetworkTest::objectState;
using NetworkTest::textMessage;
using NetworkTest::writeName;
using Phase = LanNetworkManagerImp::Phase;

// A joiner's network layer in a game, without a connection: what the other side sends is
// handed to it as received messages.
class BlockTransferTest : public ::testing::Test {
protected:
    NetworkTest::Stage stage;
    LanNetworkManagerImp network;
    Lumbra::OgreLevelBlock* b1 = stage.level.addPlacedBlock("b1", 500);
    Lumbra::OgreLevelBlock* b2 = stage.level.addPlacedBlock("b2", 1500);
    Lumbra::OgreLevelBlock* b3 = stage.level.addPlacedBlock("b3", 2500);
    Lumbra::OgreLevelBlock* b4 = stage.level.addPlacedBlock("b4", 3500);
    Lumbra::Character* active = NetworkTest::networkedCharacter("x_p_one_", true);
    Lumbra::Character* other = NetworkTest::networkedCharacter("x_p_two_", true);
    Lumbra::GameObject* crateA = crate("x_b2_crateA_");
    Lumbra::GameObject* crateB = crate("x_b2_crateB_");

    void SetUp() override
    {
        stage.level.setPlayerObject1(active);
        stage.level.setPlayerObject2(other);
        stage.level.setActivePlayer(active);
        receive(textMessage(104, "stage"));
        network.attachToLevel();
        ASSERT_EQ(network.getPhase(), Phase::PLAYING);
    }

    Lumbra::GameObject* crate(const std::string& id)
    {
        auto* object = new Lumbra::GameObject(id);
        object->addGOC(new Lumbra::ReplicatingNetworkComponent(id + "network"));
        stage.collection->add(object);
        b2->addObject(object);
        return object;
    }

    void receive(const std::vector<unsigned char>& bytes)
    {
        network.receiveMessage(bytes.data(), bytes.size());
    }

    void levelEvent(const std::string& type, Lumbra::LevelBlock* block)
    {
        LevelEvent e(type, block);
        stage.level.raise(&e, true);
    }

    // A block as the other side sends it: its name, then a state per networked object.
    struct Record {
        std::string component;
        double x, y, z;
        bool orientation;
        bool dead;
    };
    static std::vector<unsigned char> blockMessage(const std::string& name,
                                                   const std::vector<Record>& records)
    {
        BitStream payload;
        writeName(payload, name);
        for (const Record& r : records) {
            writeName(payload, r.component);
            NetworkTest::writeObjectState(payload, r.x, r.y, r.z, r.orientation, r.dead);
        }
        return message(102, payload);
    }
};

TEST_F(BlockTransferTest, ABlockAppliesWhenBothReceivedAndLoadedAndSkipsWhatItDoesNotKnow)
{
    const struct {
        const char* name;
        bool loadedFirst;
        bool ghostOrientation;
    } cases[] = {
        {"received, then loaded", false, false},
        {"loaded, then received", true, false},
        {"an unknown object with an orientation", true, true},
    };
    for (const auto& c : cases) {
        crateA->changePosition(0, 0, 0);
        crateB->changePosition(0, 0, 0);
        const auto block =
            blockMessage(b2->getID(),
                         {{"x_b2_crateA_network", 10, 20, 30, false, false},
                          {"x_b2_ghost_network", 99, 99, 99, c.ghostOrientation, true},
                          {"x_b2_crateB_network", 40, 50, 60, true, false}});
        if (c.loadedFirst)
            levelEvent(LevelEvent::BLOCK_LOADED, b2);
        receive(block);
        if (!c.loadedFirst) {
            EXPECT_EQ(crateA->getPosition().x, 0) << c.name << ": kept until loaded";
            levelEvent(LevelEvent::BLOCK_LOADED, b2);
        }
        EXPECT_EQ(crateA->getPosition().y, 20) << c.name;
        EXPECT_EQ(crateB->getPosition().z, 60) << c.name;
        // Each case is a game of its own.
        network.sendResult("LOSE");
        receive(textMessage(104, "stage"));
        network.attachToLevel();
    }
}

TEST_F(BlockTransferTest, ABlockReceivedTwiceBeforeItLoadsAppliesTheSecondOne)
{
    receive(blockMessage(b2->getID(), {{"x_b2_crateA_network", 1, 1, 1, false, false}}));
    receive(blockMessage(b2->getID(), {{"x_b2_crateA_network", 2, 2, 2, false, false}}));
    levelEvent(LevelEvent::BLOCK_LOADED, b2);
    EXPECT_EQ(crateA->getPosition().x, 2);
}

TEST_F(BlockTransferTest, EndingAGameClearsTheBlockBookkeeping)
{
    const struct {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"result received", [this] { receive(textMessage(105, "WIN")); }},
        {"result sent", [this] { network.sendResult("LOSE"); }},
    };
    for (const auto& c : cases) {
        levelEvent(LevelEvent::BLOCK_LOADED, b1);
        levelEvent(LevelEvent::BLOCK_CLOSED, b1);
        receive(blockMessage(b4->getID(), {}));
        ASSERT_THAT(network.getLoadedBlocks(), testing::ElementsAre(b1->getID())) << c.name;
        ASSERT_EQ(network.getReceivedBlocks().count(b4->getID()), 1u) << c.name;
        ASSERT_EQ(network.getCurrentBlockName(), b2->getID()) << c.name;

        c.end();
        EXPECT_EQ(network.getPhase(), Phase::LOBBY) << c.name;
        EXPECT_TRUE(network.getLoadedBlocks().empty()) << c.name;
        EXPECT_TRUE(network.getReceivedBlocks().empty()) << c.name;
        EXPECT_EQ(network.getCurrentBlockName(), "") << c.name;
        EXPECT_EQ(network.getLastReceivedBlockName(), "") << c.name;
        EXPECT_EQ(stage.level.getListenerCount(LevelEvent::BLOCK_CLOSED), 0u) << c.name;
        // Blocks of a game that is over are not taken.
        receive(blockMessage(b4->getID(), {}));
        EXPECT_TRUE(network.getReceivedBlocks().empty()) << c.name;

        receive(textMessage(104, "stage"));
        network.attachToLevel();
    }
}

TEST_F(BlockTransferTest, PlayerUpdatesRunWhileBothSidesAreInStepAndFollowThemAgainAfterAStop)
{
    // This side closes b1 and so follows from b2; the other side closing b1 too puts it in step.
    levelEvent(LevelEvent::BLOCK_CLOSED, b1);
    EXPECT_FALSE(network.isSendingPlayerUpdates());
    receive(blockMessage(b1->getID(), {}));
    EXPECT_TRUE(network.isSendingPlayerUpdates());

    // The next block event on either side stops them and parks the other player.
    other->changePosition(1700, 5, 6);
    levelEvent(LevelEvent::BLOCK_CLOSED, b2);
    EXPECT_FALSE(network.isSendingPlayerUpdates());
    EXPECT_TRUE(networkOf(other)->isIgnoringUpdates());
    EXPECT_EQ(other->getPosition().y, 10000);
    receive(message(101, objectState(100, 7, 8, false, false)));
    EXPECT_EQ(other->getPosition().y, 10000) << "parked: its updates are ignored";

    // The other side catches up: in step again, and the other player's updates count again.
    receive(blockMessage(b2->getID(), {}));
    EXPECT_TRUE(network.isSendingPlayerUpdates());
    EXPECT_FALSE(networkOf(other)->isIgnoringUpdates());
    receive(message(101, objectState(100, 7, 8, false, false)));
    EXPECT_EQ(other->getPosition().x, 2600) << "relative to the current block, b3";
    EXPECT_EQ(other->getPosition().y, 7);
}

// Updates start only when the two sides follow from the same block, whichever side gets there
// first; a side ahead or behind by a block keeps them off.
TEST_F(BlockTransferTest, PlayerUpdatesStartOnlyWhenBothSidesFollowFromTheSameBlock)
{
    struct Case {
        const char* what;
        Lumbra::LevelBlock* closedHere;
        Lumbra::LevelBlock* closedThere;
        bool closedHereFirst;
        bool sending;
    };
    const Case cases[] = {
        {"both closed b1, this side first", b1, b1, true, true},
        {"both closed b1, the other side first", b1, b1, false, true},
        {"the other side a block ahead", b1, b2, true, false},
        {"the other side a block behind", b2, b1, true, false},
        {"the other side two blocks behind", b3, b1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        network.sendResult("LOSE");
        receive(textMessage(104, "stage"));
        network.attachToLevel();
        if (c.closedHereFirst)
            levelEvent(LevelEvent::BLOCK_CLOSED, c.closedHere);
        receive(blockMessage(c.closedThere->getID(), {}));
        if (!c.closedHereFirst)
            levelEvent(LevelEvent::BLOCK_CLOSED, c.closedHere);
        EXPECT_EQ(network.isSendingPlayerUpdates(), c.sending);
    }
}

// Counts the states it writes: the player updates it is asked for.
class CountingComponent : public Lumbra::ReplicatingNetworkComponent {
public:
    using ReplicatingNetworkComponent::ReplicatingNetworkComponent;
    void serialize(BitStream& stream) const override
    {
        ++written;
        ReplicatingNetworkComponent::serialize(stream);
    }
    mutable int written = 0;
};

TEST_F(BlockTransferTest, TheFirstPlayerUpdateGoesOutOnTheFourthFrameAndThenEveryThird)
{
    auto* counting = new CountingComponent("x_p_one_network");
    active->addGOC(counting);
    network.processFrame();
    levelEvent(LevelEvent::BLOCK_CLOSED, b1);
    receive(blockMessage(b1->getID(), {}));
    ASSERT_TRUE(network.isSendingPlayerUpdates());
    std::vector<int> writtenAfterFrame;
    for (int frame = 1; frame <= 10; ++frame) {
        network.processFrame();
        writtenAfterFrame.push_back(counting->written);
    }
    EXPECT_THAT(writtenAfterFrame, testing::ElementsAre(0, 0, 0, 1, 1, 1, 2, 2, 2, 3));
}

// A record speaks only for objects of the block its message names: never for a player, whose
// own side moves it, nor for an object of another block, and its dead bit kills none of them.
TEST_F(BlockTransferTest, ARecordTouchesOnlyTheObjectsOfTheBlockItNames)
{
    // Named in the collection, as the game's players are.
    stage.collection->add(active);
    stage.collection->add(other);
    NetworkTest::EventLog deaths;
    for (Lumbra::GameObject* o : std::vector<Lumbra::GameObject*>{active, other, crateA})
        o->addEventListener(Lumbra::CharacterChangedEvent::DEATH,
                            Lumbra::Delegate::fromMethod<NetworkTest::EventLog>(
                                &deaths, &NetworkTest::EventLog::record));
    levelEvent(LevelEvent::BLOCK_LOADED, b1);
    levelEvent(LevelEvent::BLOCK_LOADED, b2);
    const struct {
        const char* what;
        Lumbra::LevelBlock* named;
        Lumbra::GameObject* target;
    } cases[] = {
        {"this side's player", b2, active},
        {"the other player", b2, other},
        {"a crate of another block", b1, crateA},
    };
    for (const auto& c : cases) {
        c.target->changePosition(3, 3, 3);
        crateB->changePosition(0, 0, 0);
        receive(blockMessage(c.named->getID(),
                             {{c.target->getID() + "network", 77, 77, 77, false, true},
                              {"x_b2_crateB_network", 40, 50, 60, false, false}}));
        EXPECT_EQ(c.target->getPosition().x, 3) << c.what;
        EXPECT_EQ(crateB->getPosition().x, c.named == b2 ? 40 : 0)
            << c.what << ": the rest applies";
    }
    EXPECT_EQ(deaths.types.size(), 0u);
}

// What waits for its block to load is bounded: a block too large is dropped whole, and a name
// that is no block of the level is not kept at all.
TEST_F(BlockTransferTest, ReceivedBlocksAreKeptOnlyForTheLevelsBlocksAndWithinASize)
{
    BitStream large;
    writeName(large, b4->getID());
    const std::vector<unsigned char> padding(Lumbra::NetworkReplicator::MAX_BLOCK_PAYLOAD + 1, 0);
    large.WriteBits(padding.data(), padding.size() * 8);
    receive(message(102, large));
    EXPECT_EQ(network.getReceivedBlocks().count(b4->getID()), 0u) << "too large";
    EXPECT_EQ(network.getLastReceivedBlockName(), "") << "dropped whole";

    for (int i = 0; i < 100; ++i)
        receive(blockMessage("x_nosuch" + std::to_string(i) + "_", {}));
    EXPECT_TRUE(network.getReceivedBlocks().empty());
    receive(blockMessage(b4->getID(), {{"x_b2_crateA_network", 1, 1, 1, false, false}}));
    EXPECT_EQ(network.getReceivedBlocks().count(b4->getID()), 1u) << "the level's own is kept";
}

// The other player's place on the console, as whole units however far out it is.
TEST_F(BlockTransferTest, TheOtherPlayersPlaceIsPrintedInWholeUnitsForAnyValue)
{
    levelEvent(LevelEvent::BLOCK_CLOSED, b1);
    receive(blockMessage(b1->getID(), {}));
    ASSERT_TRUE(network.isSendingPlayerUpdates());
    const struct {
        double placed; // where the level put the other player
        double sentX; // a state too far out is not applied
        const char* line;
    } cases[] = {
        {0, 100.75, "The other player is at x 1600\n"},
        {1e20, 1e39, "The other player is at x 100000000000000000000\n"},
        {-2.5e19, 1e39, "The other player is at x -25000000000000000000\n"},
        {-0.5, 1e39, "The other player is at x 0\n"},
    };
    for (const auto& c : cases) {
        other->changePosition(c.placed, 0, 0);
        testing::internal::CaptureStdout();
        receive(message(101, objectState(c.sentX, 7, 8, false, false)));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.placed;
    }
}

TEST_F(BlockTransferTest, APlayerUpdateBeforeAnyBlockClosedIsIgnored)
{
    other->changePosition(1, 2, 3);
    receive(message(101, objectState(100, 7, 8, false, false)));
    EXPECT_EQ(other->getPosition().x, 1);
}

} // namespace
