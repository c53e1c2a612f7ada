/*
 * Checks the byte layout of the codec's messages in both directions. A table gives each message as
 * an encoding call, the bytes it must produce and the strings it must read back as; the encoded
 * bytes, not the sender's stream, then go through the fixture's read, which splits off the id and
 * decodes the payload. Block and state bytes come from the test support's writers, so an encoder
 * and a decoder that share a mistake still fail. Further tests feed in malformed messages and
 * names too long to encode.
 */
#include "tests/support/NetworkStage.h"

#include "network/BitStream.h"
#include "network/NetworkMessageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lumbra::BitStream;
using Lumbra::ReplicatingNetworkComponent;
using Codec = Lumbra::NetworkMessageCodec;
using NetworkTest::message;
using NetworkTest::networkOf;
using NetworkTest::textMessage;
using Reading = std::vector<std::string>;

// A stream counts bits, and the used-byte count rounds up: the ready message is 8 + 1 bits, so it
// gives two bytes, the second being 0x80 or 0x00.
std::vector<unsigned char> bytesOf(const BitStream& s)
{
    return std::vector<unsigned char>(s.GetData(), s.GetData() + s.GetNumberOfBytesUsed());
}

// The codec's messages against their bytes on the wire, and read back as the layer reads them.
class NetworkMessageCodecTest : public ::testing::Test {
protected:
    NetworkTest::Stage stage;
    std::unique_ptr<Lumbra::Character> player{NetworkTest::networkedCharacter("x_p_one_", false)};
    // Player updates are decoded into this second character, so a position that reads back right
    // has come out of the bytes and not from the sending player.
    std::unique_ptr<Lumbra::Character> receiver{NetworkTest::networkedCharacter("x_p_two_", false)};
    ReplicatingNetworkComponent crate{"x_b2_crate_network"}; // no object: a zero state

    // A whole message read the way the layer reads it: the text; "ready" or "unready"; the player
    // position a player update gives; a block's name, then its objects' names. Nothing when it is
    // rejected.
    std::optional<Reading> read(const std::vector<unsigned char>& bytes)
    {
        std::uint8_t id = 0;
        BitStream payload;
        if (!Codec::split(bytes.data(), bytes.size(), id, payload))
            return std::nullopt;
        switch (id) {
        case Codec::ID_CHAT:
        case Codec::ID_START:
        case Codec::ID_RESULT:
            // Reading a text has no failure path here: an empty payload gives one empty string,
            // not a rejection.
            return Reading{Codec::readText(payload)};
        case Codec::ID_READY: {
            bool ready = false;
            if (!Codec::readReady(payload, ready))
                return std::nullopt;
            return Reading{ready ? "ready" : "unready"};
        }
        case Codec::ID_PLAYER_UPDATE: {
            // With no block passed, the position is taken as absolute. The receiver keeps its
            // position from one call to the next, so it is looked at only after deserialize has
            // succeeded.
            if (!networkOf(receiver.get())->deserialize(payload, nullptr))
                return std::nullopt;
            std::ostringstream position;
            position << receiver->getPosition().x << " " << receiver->getPosition().y << " "
                     << receiver->getPosition().z;
            return Reading{position.str()};
        }
        case Codec::ID_LEVEL_BLOCK: {
            Reading names(1);
            if (!Codec::readName(payload, names[0]))
                return std::nullopt;
            // Streams travel as whole bytes, so up to seven padding bits can follow the last
            // state. A further name needs at least its 8-bit length, which makes anything shorter
            // the end of the block and not a broken record.
            while (payload.GetNumberOfUnreadBits() >= 8) {
                names.emplace_back();
                // The state is stepped over and not applied, yet it must be consumed exactly, or
                // the next name would be read from the wrong bit. A failure in any object rejects
                // the whole block, including the names already read.
                if (!Codec::readName(payload, names.back()) ||
                    !ReplicatingNetworkComponent::skipState(payload))
                    return std::nullopt;
            }
            return names;
        }
        default:
            return std::nullopt;
        }
    }
};

TEST_F(NetworkMessageCodecTest, EachMessageHasItsWireBytesAndReadsBackCutOrWhole)
{
    player->changePosition(1, 2, 3);
    // No health left makes the player's state carry the dead bit, which is why the expected states
    // for the player end in true and the crate's in false.
    player->setHealth(0);
    // States after the first start unaligned: the names and states of a block do not fall on
    // whole bytes, so the expected bytes come from the hand-made layout of the test support.
    BitStream block;
    NetworkTest::writeName(block, "b2@L_");
    NetworkTest::writeName(block, "x_p_one_network");
    NetworkTest::writeObjectState(block, 1, 2, 3, false, true);
    NetworkTest::writeName(block, "x_b2_crate_network");
    NetworkTest::writeObjectState(block, 0, 0, 0, false, false);
    BitStream emptyBlock;
    NetworkTest::writeName(emptyBlock, "b2@L_");
    const std::string longest(254, 'n'); // with its zero byte, all a length byte holds
    ReplicatingNetworkComponent longestNamed(longest);
    BitStream longestBlock;
    NetworkTest::writeName(longestBlock, longest);
    NetworkTest::writeName(longestBlock, longest);
    NetworkTest::writeObjectState(longestBlock, 0, 0, 0, false, false);

    // Builds a block message in the order the codec needs: the name first, then each object
    // appended to the same stream. The checks are EXPECT and not ASSERT because a fatal assertion
    // cannot be used in a lambda that returns a value.
    const auto blockOf = [](const std::string& name,
                            std::vector<const ReplicatingNetworkComponent*> objects) {
        BitStream m;
        EXPECT_TRUE(Codec::beginLevelBlock(name, m));
        for (const ReplicatingNetworkComponent* object : objects)
            EXPECT_TRUE(Codec::appendObject(m, *object));
        return m;
    };
    const struct {
        const char* name;
        // Encoding is deferred to the loop, so that a failing check inside an encoder is reported
        // under its case's name.
        std::function<BitStream()> encode;
        std::vector<unsigned char> bytes;
        Reading reading;
    } cases[] = {
        {"chat",
         [] { return Codec::text(Codec::ID_CHAT, "hi 'there'"); },
         textMessage(100, "hi 'there'"),
         {"hi 'there'"}},
        {"empty chat", [] { return Codec::text(Codec::ID_CHAT, ""); }, {100}, {""}},
        {"ready", [] { return Codec::ready(true); }, {103, 0x80}, {"ready"}},
        {"unready", [] { return Codec::ready(false); }, {103, 0x00}, {"unready"}},
        {"start",
         [] { return Codec::text(Codec::ID_START, "forest1"); },
         textMessage(104, "forest1"),
         {"forest1"}},
        {"result",
         [] { return Codec::text(Codec::ID_RESULT, "WIN"); },
         {105, 'W', 'I', 'N'},
         {"WIN"}},
        {"player update",
         [&] { return Codec::playerUpdate(*networkOf(player.get())); },
         message(101, NetworkTest::objectState(1, 2, 3, false, true)),
         {"1 2 3"}},
        {"block",
         [&] {
             return blockOf("b2@L_", {networkOf(player.get()), &crate});
         },
         message(102, block),
         {"b2@L_", "x_p_one_network", "x_b2_crate_network"}},
        {"empty block", [&] { return blockOf("b2@L_", {}); }, message(102, emptyBlock), {"b2@L_"}},
        {"longest names",
         [&] { return blockOf(longest, {&longestNamed}); },
         message(102, longestBlock),
         {longest, longest}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> bytes = bytesOf(c.encode());
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(read(bytes), c.reading);
        // A text is all of the rest; anything else cut short is rejected, or reads as its whole
        // records before the cut.
        if (bytes[0] == Codec::ID_CHAT || bytes[0] == Codec::ID_START ||
            bytes[0] == Codec::ID_RESULT)
            continue;
        // Tries each strict prefix, from no bytes up to all but the last. For "b2@L_" a cut at 8
        // keeps the id, the length byte and six name bytes, and reads as a block without objects.
        // At 58 the first object is whole as well and only padding-sized bits follow, so two names
        // come back.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            const auto got = read(std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut));
            if (!got)
                continue;
            // A cut message may lose records but must not read as complete. Ready, player update
            // and the empty block have a one-entry reading, so for them this demands that each cut
            // is rejected.
            ASSERT_LT(got->size(), c.reading.size()) << "cut at " << cut;
            EXPECT_TRUE(std::equal(got->begin(), got->end(), c.reading.begin()))
                << "cut at " << cut;
        }
    }
}

// Each case breaks one rule of the layout, and read must give nothing for it. The length byte of a
// name counts its closing zero: "b" is written as 2, 'b', 0.
TEST_F(NetworkMessageCodecTest, MalformedMessagesAreRejected)
{
    BitStream objectWithoutState;
    NetworkTest::writeName(objectWithoutState, "b2@L_");
    NetworkTest::writeName(objectWithoutState, "x_b2_crate_network");
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"ready without its bit", {103}},
        {"update a byte short", std::vector<unsigned char>(33, 101)},
        {"block without a name", {102}},
        {"name length 0", {102, 0}},
        {"name running past the end", {102, 255, 'b', 0}},
        {"name without its zero byte", {102, 3, 'b', '2', '!'}},
        {"name with a zero byte inside", {102, 3, 'b', 0, 0}},
        {"object name length 0", {102, 2, 'b', 0, 0}},
        {"object without its state", message(102, objectWithoutState)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.bytes), std::nullopt) << c.name;
}

// A name of 255 bytes and more would wrap its length byte and be read as something else.
TEST_F(NetworkMessageCodecTest, NamesTooLongForTheirLengthByteAreNotWritten)
{
    BitStream m;
    // With its zero byte this name takes 256, which a length byte would hold as 0.
    EXPECT_FALSE(Codec::beginLevelBlock(std::string(255, 'b'), m));
    // The refusal comes before anything is written, the id included, so the same stream can be
    // used for the next attempt.
    EXPECT_EQ(m.GetNumberOfBitsUsed(), 0u);
    ASSERT_TRUE(Codec::beginLevelBlock("b2@L_", m));
    const std::vector<unsigned char> before = bytesOf(m);
    const ReplicatingNetworkComponent tooLong(std::string(255, 'o'));
    EXPECT_FALSE(Codec::appendObject(m, tooLong));
    // A refused object must leave the block as it was: a half-written record would spoil the
    // objects appended after it.
    EXPECT_EQ(bytesOf(m), before);
}

} // namespace
