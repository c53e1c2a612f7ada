/*
 * Feeds a joiner's network layer raw byte messages, without a connection, and checks which ones
 * raise an event, change the phase or leave no trace. A message is one id byte followed by its
 * payload. Tests that depend on a phase reach it through enter, pass bytes in through receive,
 * then look at the phase, the received block names or the events gathered in the log. Entering a
 * phase can itself raise events, so a test that reads the log empties it just before the message
 * under test.
 */
#include "tests/support/NetworkStage.h"

#include "core/Delegate.h"
#include "core/NetworkEvent.h"
#include "network/LanNetworkManagerImp.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Lumbra::BitStream;
using Lumbra::LanNetworkManagerImp;
using Lumbra::NetworkEvent;
using NetworkTest::message;
using NetworkTest::objectState;
using NetworkTest::textMessage;
using NetworkTest::writeName;
using Phase = LanNetworkManagerImp::Phase;

// Whatever the other side sends, in whichever phase: nothing crashes, nothing is read past the
// end, and a message that does not fit the phase is dropped.
class MessageFuzzTest : public ::testing::Test {
protected:
    NetworkTest::Stage stage;
    LanNetworkManagerImp network;
    NetworkTest::EventLog log;
    // The fixed seed gives the same byte sequences on each run, so a failure can be repeated.
    std::mt19937 random{18};

    void SetUp() override
    {
        stage.level.addPlacedBlock("b1", 500);
        stage.level.addPlacedBlock("b2", 1500);
        stage.level.addPlayers("x_p_one_", "x_p_two_");
        network.addEventListenerForAll(Lumbra::Delegate::fromMethod<NetworkTest::EventLog>(
            &log, &NetworkTest::EventLog::record));
    }

    void receive(const std::vector<unsigned char>& bytes)
    {
        // An empty vector's data() may or may not be null. Passing nullptr explicitly makes the
        // empty message the same input everywhere: a null pointer with size 0.
        network.receiveMessage(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    }

    // Gets to the phase from wherever the last message left the layer. Sending a result ends any
    // game and leads back to LOBBY, a received start leads to STARTING, and attaching to the level
    // leads to PLAYING. The steps build on each other, so their order matters.
    void enter(Phase phase)
    {
        network.sendResult("LOSE");
        if (phase != Phase::LOBBY)
            receive(textMessage(104, "stage"));
        if (phase == Phase::PLAYING)
            network.attachToLevel();
        ASSERT_EQ(network.getPhase(), phase);
    }

    std::vector<unsigned char> randomMessage(unsigned char id, std::size_t length)
    {
        return NetworkTest::randomMessage(random, id, length);
    }
};

TEST_F(MessageFuzzTest, RandomTruncatedAndOversizedPayloadsAreHandledInEveryPhase)
{
    const std::vector<unsigned char> valid[] = {
        NetworkTest::fuzzBlockMessage("x_b2_crate_network"),
        message(101, objectState(1, 2, 3, true, true)),
        textMessage(100, "hello"),
        textMessage(104, "stage"),
        textMessage(105, "WIN"),
    };
    for (Phase phase : {Phase::LOBBY, Phase::STARTING, Phase::PLAYING}) {
        for (unsigned char id = 100; id <= 105; ++id) {
            for (std::size_t length : {0u, 1u, 2u, 7u, 33u, 255u, 256u, 1000u, 100000u}) {
                // The phase is entered again for each message because the one before may have
                // changed it: a start taken in LOBBY moves on to STARTING, and a result taken in
                // PLAYING goes back to LOBBY.
                enter(phase);
                receive(randomMessage(id, length));
            }
        }
        for (const auto& whole : valid) {
            // The cut runs up to and including the full size, so each message is tried at every
            // length from empty to complete. A 6-byte message gives 7 inputs.
            for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
                enter(phase);
                receive(std::vector<unsigned char>(whole.begin(), whole.begin() + cut));
            }
        }
    }
    // The length byte is at most 255 and counts the closing zero byte, which leaves at most 254
    // characters for a name.
    for (const auto& name : network.getReceivedBlocks())
        EXPECT_LE(name.first.size(), 254u);
}

// A name's length byte decides how much follows: 0 cannot hold the zero byte, 255 runs past
// the end, and a name whose last byte is not zero is not a name.
TEST_F(MessageFuzzTest, BlockNamesThatDoNotFitTheirLengthAreDropped)
{
    // The second case claims 255 bytes where only two follow. The last one does end in zero, but
    // holds another zero before it: the text is one character long, which calls for a length of 2,
    // not 3.
    const std::vector<unsigned char> cases[] = {
        {102, 0},
        {102, 255, 'b', 0},
        {102, 3, 'b', '2', '!'},
        {102, 3, 'b', 0, 0},
    };
    enter(Phase::PLAYING);
    for (const auto& bytes : cases) {
        receive(bytes);
        // Without the cast to int, the length byte would be printed as a character instead of a
        // number.
        EXPECT_TRUE(network.getReceivedBlocks().empty()) << int(bytes[1]);
        EXPECT_EQ(network.getLastReceivedBlockName(), "") << int(bytes[1]);
    }
}

// Which messages each phase takes, on the joiner's side.
TEST_F(MessageFuzzTest, MessagesAreTakenOnlyWhereTheyMakeSense)
{
    // Ready travels as a single bit, the highest of its byte: 0x80 is ready and 0x00 is not. An id
    // with no payload byte lacks that bit and is dropped.
    const struct {
        Phase phase;
        std::vector<unsigned char> bytes;
        std::string event; // "" when dropped
    } cases[] = {
        {Phase::LOBBY, textMessage(100, ""), NetworkEvent::CHAT},
        {Phase::PLAYING, textMessage(100, "it's me"), NetworkEvent::CHAT},
        {Phase::LOBBY, {103, 0x80}, NetworkEvent::READY},
        {Phase::LOBBY, {103, 0x00}, NetworkEvent::UNREADY},
        {Phase::LOBBY, {103}, ""},
        {Phase::PLAYING, {103, 0x80}, ""},
        {Phase::LOBBY, textMessage(104, "stage"), NetworkEvent::SERVER_STARTED},
        {Phase::STARTING, textMessage(104, "again"), ""},
        {Phase::PLAYING, textMessage(104, "again"), ""},
        {Phase::LOBBY, textMessage(105, "WIN"), ""},
        {Phase::STARTING, textMessage(105, "WIN"), NetworkEvent::RESULT},
        {Phase::PLAYING, textMessage(105, "LOSE"), NetworkEvent::RESULT},
        // Only a result the game knows ends it.
        {Phase::PLAYING, textMessage(105, "DRAW"), ""},
        {Phase::PLAYING, textMessage(105, "WIN\n"), ""},
        {Phase::PLAYING, textMessage(105, ""), ""},
        {Phase::STARTING, textMessage(105, "win"), ""},
        {Phase::PLAYING, {99, 1, 2}, ""},
        {Phase::PLAYING, {}, ""},
    };
    for (const auto& c : cases) {
        enter(c.phase);
        // Entering STARTING or PLAYING receives a start message, which raises SERVER_STARTED.
        // Clearing after enter leaves only what the message under test raises.
        log.types.clear();
        log.messages.clear();
        receive(c.bytes);
        if (c.event.empty()) {
            EXPECT_EQ(network.getPhase(), c.phase) << "a dropped message leaves the phase";
            // The streamed part is evaluated only when the expectation fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(log.types.empty()) << log.types.front();
        } else {
            ASSERT_EQ(log.types.size(), 1u) << c.event;
            EXPECT_EQ(log.types[0], c.event);
            // Text messages carry their bytes straight after the id, so the event's text must
            // equal the rest of the message. Ready messages (103) hold a bit rather than text and
            // are left out.
            if (c.bytes.size() > 1 && c.bytes[0] != 103) {
                EXPECT_EQ(log.messages[0], std::string(c.bytes.begin() + 1, c.bytes.end()));
            }
        }
    }
}

// A chat line reaches the page and the console as one line: control characters arrive as
// escapes, everything else as it was sent.
TEST_F(MessageFuzzTest, ChatArrivesWithItsControlCharactersEscaped)
{
    // The explicit length of 6 keeps the zero byte and the 0x7f after it; built from the literal
    // alone, the string would stop after four characters. In the last case the two bytes of the
    // UTF-8 letter and a backslash that was typed as such pass unchanged.
    const struct {
        std::string sent;
        std::string shown;
    } cases[] = {
        {"gg\nWOHOOOO gewonnen!", "gg\\nWOHOOOO gewonnen!"},
        {"a\r\tb", "a\\r\\tb"},
        {std::string("\x1b[2J\0\x7f", 6), "\\x1b[2J\\x00\\x7f"},
        {"caf\xc3\xa9 \\n 'quoted' <b>", "caf\xc3\xa9 \\n 'quoted' <b>"},
    };
    for (const auto& c : cases) {
        log.types.clear();
        log.messages.clear();
        receive(textMessage(100, c.sent));
        ASSERT_EQ(log.count(NetworkEvent::CHAT), 1) << c.shown;
        EXPECT_EQ(log.messages[0], c.shown);
    }
}

} // namespace
