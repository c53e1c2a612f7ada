/*
 * Tests the state of a single object: what serialize writes for a character and what deserialize
 * does with it on another. States are made by a sender, by the test support or by hand, reduced to
 * bytes, and then read into a receiver whose position and death events are inspected. Two outcomes
 * are kept apart throughout: a complete state with senseless values is consumed and reported as
 * read but not applied, while a short one fails and leaves the stream where it was.
 */
#include "tests/support/NetworkStage.h"

#include "core/CharacterChangedEvent.h"
#include "core/Delegate.h"
#include "network/BitStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Lumbra::BitStream;
using Lumbra::Character;
using Lumbra::DVector3;
using NetworkTest::networkedCharacter;
using NetworkTest::networkOf;

class ReplicatingNetworkComponentTest : public ::testing::Test {
protected:
    NetworkTest::Stage stage;
    std::unique_ptr<Character> sender{networkedCharacter("x_a_sender_", false)};
    std::unique_ptr<Character> receiver{networkedCharacter("x_a_receiver_", false)};
    // Records the receiver's DEATH events only, so the size of the log is the number of deaths
    // raised.
    NetworkTest::EventLog deaths;

    void SetUp() override
    {
        receiver->addEventListener(Lumbra::CharacterChangedEvent::DEATH,
                                   Lumbra::Delegate::fromMethod<NetworkTest::EventLog>(
                                       &deaths, &NetworkTest::EventLog::record));
    }

    // The state as it crosses the network: bytes, not the sender's stream object.
    static BitStream overTheWire(const BitStream& written)
    {
        return BitStream(written.GetData(), written.GetNumberOfBytesUsed());
    }

    static BitStream state(double x, double y, double z, bool orientation, bool dead)
    {
        return NetworkTest::objectState(x, y, z, orientation, dead);
    }

    // A state at (x, x, x) with the given orientation, alive.
    static BitStream turned(double x, const std::vector<float>& wxyz)
    {
        BitStream s;
        unsigned char record[32] = {};
        const double xyz[3] = {x, x, x};
        // The first 8 bytes of the record stay zero and the three doubles fill bytes 8 to 31.
        std::memcpy(record + 8, xyz, sizeof xyz);
        s.WriteAlignedBytes(record, sizeof record);
        s.Write1();
        s.WriteBits(reinterpret_cast<const unsigned char*>(wxyz.data()), 128);
        s.Write0();
        return s;
    }
};

TEST_F(ReplicatingNetworkComponentTest, PositionsRoundTripAbsoluteAndRelativeToTheirBlock)
{
    // Blocks at different places on the two sides: relative X is what keeps them in step.
    Lumbra::OgreLevelBlock* here = stage.level.addPlacedBlock("b1", 500);
    Lumbra::OgreLevelBlock* there = stage.level.addPlacedBlock("b2", 4000);
    const struct {
        bool relative;
        DVector3 sent;
        DVector3 expected;
    } cases[] = {
        {false, {123.5, -7.25, 1e-300}, {123.5, -7.25, 1e-300}},
        {true, {600.0, 40.0, -3.0}, {4100.0, 40.0, -3.0}},
        // Outside every block: the record holds zeros, read relative to the block.
        {true, {-9000.0, 40.0, -3.0}, {4000.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        // The state has no mark for absolute or relative, so both sides must be set alike or X
        // would be misread.
        networkOf(sender.get())->setBlockRelative(c.relative);
        networkOf(receiver.get())->setBlockRelative(c.relative);
        sender->changePosition(c.sent.x, c.sent.y, c.sent.z);
        BitStream written;
        networkOf(sender.get())->serialize(written);
        BitStream read = overTheWire(written);
        ASSERT_TRUE(networkOf(receiver.get())->deserialize(read, there));
        const DVector3 got = receiver->getPosition();
        EXPECT_EQ(got.x, c.expected.x) << c.sent;
        EXPECT_EQ(got.y, c.expected.y) << c.sent;
        EXPECT_EQ(got.z, c.expected.z) << c.sent;
        EXPECT_LT(read.GetNumberOfUnreadBits(), 8u) << "the whole state is read";
    }
    (void)here;
}

TEST_F(ReplicatingNetworkComponentTest, TheUnusedBytesOfThePositionRecordAreZeros)
{
    sender->changePosition(1, 2, 3);
    BitStream written;
    networkOf(sender.get())->serialize(written);
    // Fatal, because the loop below indexes into these bytes.
    ASSERT_GE(written.GetNumberOfBytesUsed(), 32u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(written.GetData()[i], 0) << i;
    // Without a renderer: no orientation; 32 bytes and two bits.
    EXPECT_EQ(written.GetNumberOfBitsUsed(), 32u * 8 + 2);
}

// An object without a renderer still reads past a received orientation.
TEST_F(ReplicatingNetworkComponentTest, AnOrientationWithoutARendererIsReadAndIgnored)
{
    BitStream s = state(5, 6, 7, true, false);
    // A second state follows in the same stream. If the 128 orientation bits of the first were
    // left unread, this one would start in the wrong place and X would not come out as 8.
    NetworkTest::writeObjectState(s, 8, 9, 10, false, false);
    BitStream read = overTheWire(s);
    ASSERT_TRUE(networkOf(receiver.get())->deserialize(read, nullptr));
    ASSERT_TRUE(networkOf(receiver.get())->deserialize(read, nullptr));
    EXPECT_EQ(receiver->getPosition().x, 8);
    EXPECT_EQ(deaths.types.size(), 0u);
}

// What counts is the change from alive to dead, not the bit itself: true, true, true gives one
// death, and true, false, true gives two because the object was alive in between.
TEST_F(ReplicatingNetworkComponentTest, ADeathIsRaisedOnceForEachTimeTheObjectDies)
{
    const struct {
        std::vector<bool> deadBits;
        int deaths;
    } cases[] = {
        {{false, false}, 0},
        {{true, true, true}, 1},
        {{true, false, true}, 2},
    };
    for (const auto& c : cases) {
        // A new character for each case, since one left dead by the case before would not raise
        // its first death.
        std::unique_ptr<Character> fresh{networkedCharacter("x_a_fresh_", false)};
        NetworkTest::EventLog log;
        fresh->addEventListener(Lumbra::CharacterChangedEvent::DEATH,
                                Lumbra::Delegate::fromMethod<NetworkTest::EventLog>(
                                    &log, &NetworkTest::EventLog::record));
        for (bool dead : c.deadBits) {
            BitStream read = overTheWire(state(0, 0, 0, false, dead));
            ASSERT_TRUE(networkOf(fresh.get())->deserialize(read, nullptr));
        }
        EXPECT_EQ(log.count(Lumbra::CharacterChangedEvent::DEATH), c.deaths) << c.deadBits.size();
    }
}

TEST_F(ReplicatingNetworkComponentTest, ACharacterWithNoHealthLeftIsSentAsDead)
{
    // Zero and below count as dead. 0.5 is still alive, which would fail if health were cut to a
    // whole number first.
    for (double health : {0.0, -5.0, 0.5}) {
        sender->setHealth(health);
        BitStream written;
        networkOf(sender.get())->serialize(written);
        BitStream read = overTheWire(written);
        std::unique_ptr<Character> fresh{networkedCharacter("x_a_fresh_", false)};
        NetworkTest::EventLog log;
        fresh->addEventListener(Lumbra::CharacterChangedEvent::DEATH,
                                Lumbra::Delegate::fromMethod<NetworkTest::EventLog>(
                                    &log, &NetworkTest::EventLog::record));
        ASSERT_TRUE(networkOf(fresh.get())->deserialize(read, nullptr));
        EXPECT_EQ(log.types.size(), health <= 0 ? 1u : 0u) << health;
    }
}

// States that must not move the object, each followed by a good one that must.
TEST_F(ReplicatingNetworkComponentTest, StatesThatMakeNoSenseAreReadButNotApplied)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        BitStream bad;
        bool ignoring;
    } cases[] = {
        {"nan", state(nan, 1, 1, false, true), false},
        {"infinite", state(1, -inf, 1, true, true), false},
        {"ignoring updates", state(50, 50, 50, true, true), true},
        // Beyond a float's range, or farther out than any level: the renderer's bounds break.
        {"beyond a float", state(1e39, 1, 1, false, true), false},
        {"far out", state(1, 1, -2e7, true, true), false},
        {"no rotation", turned(5, {0, 0, 0, 0}), false},
        {"about no rotation", turned(5, {1e-5f, 0, 1e-5f, 0}), false},
        {"an orientation not finite", turned(5, {1, float(nan), 0, 0}), false},
    };
    for (const auto& c : cases) {
        receiver->changePosition(-1, -1, -1);
        // Set for each case, so that the one case that ignores updates does not make the later
        // ones pass for the wrong reason.
        networkOf(receiver.get())->setIgnoreUpdates(c.ignoring);
        BitStream read = overTheWire(c.bad);
        ASSERT_TRUE(networkOf(receiver.get())->deserialize(read, nullptr)) << c.name;
        EXPECT_EQ(receiver->getPosition().x, -1) << c.name;
        EXPECT_EQ(deaths.types.size(), 0u) << c.name;
        EXPECT_LT(read.GetNumberOfUnreadBits(), 8u) << c.name << ": the state is consumed";
    }
}

TEST_F(ReplicatingNetworkComponentTest, AShortStateChangesNothingAndReadsNothing)
{
    const BitStream whole = state(3, 3, 3, true, true);
    // The whole state is 386 bits, or 49 bytes. 0, 1 and 31 cut the position record; 32 holds the
    // record but no flag; 40 leaves 63 bits after the flag where the orientation needs 128.
    for (std::size_t bytes : {0u, 1u, 31u, 32u, 40u}) {
        BitStream read(whole.GetData(), bytes);
        receiver->changePosition(-1, -1, -1);
        EXPECT_FALSE(networkOf(receiver.get())->deserialize(read, nullptr)) << bytes;
        // A failed read must put the offset back to the start, even when the position record
        // itself could be read.
        EXPECT_EQ(read.GetReadOffset(), 0u) << bytes;
        EXPECT_EQ(receiver->getPosition().x, -1) << bytes;
        BitStream skipped(whole.GetData(), bytes);
        // skipState must refuse the same lengths, as a block is walked with it without applying
        // the states.
        EXPECT_FALSE(Lumbra::ReplicatingNetworkComponent::skipState(skipped)) << bytes;
    }
}

} // namespace
