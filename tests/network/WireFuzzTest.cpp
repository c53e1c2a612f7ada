#include "tests/support/NetworkStage.h"

#include "core/Delegate.h"
#include "core/NetworkEvent.h"
#include "network/LanNetworkManagerImp.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace {

using Lumbra::LanNetworkManagerImp;
using Lumbra::NetworkEvent;
using NetworkTest::message;
using NetworkTest::objectState;
using NetworkTest::textMessage;
using Phase = LanNetworkManagerImp::Phase;

// A running host or joiner, in a game on a small level, and a peer on the other end of a real
// loopback connection that speaks the transport but sends whatever it likes: random, cut and
// oversized messages of every id, in every phase. The layer under test must keep its connection,
// crash on nothing, and still take a proper message at the end.
class WireFuzzTest : public ::testing::Test {
protected:
    NetworkTest::Stage stage;
    LanNetworkManagerImp network;
    NetworkTest::EventLog log;
    std::mt19937 random{1826};
    ENetHost* raw = nullptr;
    ENetPeer* rawPeer = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(enet_initialize(), 0);
        stage.level.addPlacedBlock("b1", 500);
        stage.level.addPlacedBlock("b2", 1500);
        stage.level.addPlayers("x_p_one_", "x_p_two_");
        network.addEventListenerForAll(Lumbra::Delegate::fromMethod<NetworkTest::EventLog>(
            &log, &NetworkTest::EventLog::record));
    }

    void TearDown() override
    {
        if (raw)
            enet_host_destroy(raw);
    }

    // Frames of the layer and service of the raw peer until done holds, for a few seconds at most.
    bool pumpUntil(const std::function<bool()>& done, int frames = 1000)
    {
        for (int frame = 0; frame < frames; ++frame) {
            network.processFrame();
            ENetEvent event;
            while (raw && enet_host_service(raw, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT)
                    rawPeer = event.peer;
                else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                    rawPeer = nullptr;
                else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
            }
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    void sendRaw(const std::vector<unsigned char>& bytes)
    {
        ASSERT_NE(rawPeer, nullptr);
        const bool update = !bytes.empty() && bytes[0] == LanNetworkManagerImp::ID_PLAYER_UPDATE;
        ENetPacket* packet =
            enet_packet_create(bytes.empty() ? nullptr : bytes.data(), bytes.size(),
                               update ? 0 : ENET_PACKET_FLAG_RELIABLE);
        ASSERT_EQ(enet_peer_send(rawPeer, update ? 1 : 0, packet), 0);
    }

    std::vector<unsigned char> randomMessage(unsigned char id, std::size_t length)
    {
        return NetworkTest::randomMessage(random, id, length);
    }

    bool chatted(const std::string& line) const
    {
        for (std::size_t i = 0; i < log.types.size(); ++i)
            if (log.types[i] == NetworkEvent::CHAT && log.messages[i] == line)
                return true;
        return false;
    }

    // Every id with random payloads of awkward lengths, every proper message cut at every
    // length, and a few messages whose id is no message at all; then a chat line, which says
    // that all of it was taken in. In play a random start and a random result (both dropped)
    // follow, and a result the game knows, which ends it.
    void fuzz(const std::string& endLine, bool inPlay)
    {
        const std::vector<unsigned char> valid[] = {
            NetworkTest::fuzzBlockMessage("x_b9_nothing_network"),
            message(101, objectState(1, 2, 3, true, true)),
            textMessage(100, "hello"),
            {103, 0x80},
        };
        for (unsigned char id = 100; id <= 103; ++id)
            for (std::size_t length : {0u, 1u, 2u, 7u, 33u, 255u, 256u, 1000u, 100000u})
                sendRaw(randomMessage(id, length));
        for (const auto& whole : valid)
            for (std::size_t cut = 0; cut < whole.size(); ++cut)
                sendRaw(std::vector<unsigned char>(whole.begin(), whole.begin() + cut));
        for (unsigned char id : {0, 99, 106, 255})
            sendRaw(randomMessage(id, 40));
        sendRaw(textMessage(100, endLine));
        ASSERT_TRUE(pumpUntil([&] { return chatted(endLine); }))
            << "the fuzzed messages were not all taken in";
        if (inPlay) {
            sendRaw(randomMessage(104, 300));
            sendRaw(randomMessage(105, 300));
            sendRaw(textMessage(105, "WIN"));
            ASSERT_TRUE(pumpUntil([&] { return log.count(NetworkEvent::RESULT) == 1; }));
            EXPECT_EQ(log.count(NetworkEvent::SERVER_STARTED), 0);
            EXPECT_EQ(log.messages.back(), "WIN") << "the random result was dropped";
        }
        EXPECT_TRUE(network.isConnected());
    }

    // After the fuzz the connection still carries a proper chat line.
    void expectStillTalking()
    {
        network.sendResult("LOSE");
        ASSERT_EQ(network.getPhase(), Phase::LOBBY);
        sendRaw(textMessage(100, "still here"));
        ASSERT_TRUE(pumpUntil([&] { return chatted("still here"); }));
        EXPECT_TRUE(network.isConnected());
        EXPECT_EQ(log.count(NetworkEvent::PLAYER_LEFT), 0);
        for (const auto& name : network.getReceivedBlocks())
            EXPECT_LE(name.first.size(), 254u);
    }

    // The raw peer asks the running host for its one slot.
    void connectToHost()
    {
        network.startServer();
        ENetAddress any{ENET_HOST_ANY, 0};
        raw = enet_host_create(&any, 1, 2, 0, 0);
        ASSERT_NE(raw, nullptr);
        ENetAddress host{};
        enet_address_set_host(&host, "127.0.0.1");
        host.port = LanNetworkManagerImp::GAME_SERVER_PORT;
        ASSERT_NE(enet_host_connect(raw, &host, 2, 0), nullptr);
    }
};

TEST_F(WireFuzzTest, ARunningHostTakesWhateverItsPlayerSendsInTheLobbyAndInPlay)
{
    connectToHost();
    ASSERT_TRUE(pumpUntil([&] { return rawPeer && log.count(NetworkEvent::PLAYER_JOINED) == 1; }));

    fuzz("end of the lobby's fuzz", false);
    log.types.clear();
    log.messages.clear();
    network.sendStart("stage");
    network.attachToLevel();
    ASSERT_EQ(network.getPhase(), Phase::PLAYING);
    log.types.clear();
    log.messages.clear();
    fuzz("end of the game's fuzz", true);
    expectStillTalking();
}

TEST_F(WireFuzzTest, ARunningJoinerTakesWhateverItsHostSendsInTheLobbyAndInPlay)
{
    ENetAddress listen{};
    enet_address_set_host(&listen, "127.0.0.1");
    listen.port = LanNetworkManagerImp::GAME_SERVER_PORT;
    raw = enet_host_create(&listen, 1, 2, 0, 0);
    ASSERT_NE(raw, nullptr);
    network.connectToServer("127.0.0.1");
    ASSERT_TRUE(pumpUntil([&] { return rawPeer && log.count(NetworkEvent::PLAYER_JOINED) == 1; }));

    fuzz("end of the lobby's fuzz", false);
    log.types.clear();
    log.messages.clear();
    sendRaw(textMessage(104, "stage"));
    ASSERT_TRUE(pumpUntil([&] { return network.getPhase() == Phase::STARTING; }));
    network.attachToLevel();
    ASSERT_EQ(network.getPhase(), Phase::PLAYING);
    log.types.clear();
    log.messages.clear();
    fuzz("end of the game's fuzz", true);
    expectStillTalking();
}

// A peer that asks for the host's one slot and is gone before it is through holds it for a few
// seconds, not half a minute: then the host says so and a player can join.
TEST_F(WireFuzzTest, AConnectLeftHalfOpenFreesTheHostWithinSeconds)
{
    connectToHost();
    enet_host_flush(raw); // the request goes out, and the peer answers nothing after it
    enet_host_destroy(raw);
    raw = nullptr;
    testing::internal::CaptureStdout();
    // Some five seconds: past the three a half-open connect is given.
    pumpUntil([] { return false; }, 2500);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("A connection attempt from 127.0.0.1 was not completed"), std::string::npos)
        << said;
    EXPECT_EQ(log.count(NetworkEvent::PLAYER_JOINED), 0);

    LanNetworkManagerImp joiner;
    joiner.connectToServer("127.0.0.1");
    EXPECT_TRUE(pumpUntil([&] {
        joiner.processFrame();
        return log.count(NetworkEvent::PLAYER_JOINED) == 1 && joiner.isConnected();
    }));
}

// A message larger than the game ever sends is not taken, whatever the transport would carry;
// the connection goes on.
TEST_F(WireFuzzTest, AMessageBeyondTheLargestIsNotTaken)
{
    connectToHost();
    ASSERT_TRUE(pumpUntil([&] { return rawPeer && log.count(NetworkEvent::PLAYER_JOINED) == 1; }));
    // Unreliable fragments: a refused one holds nothing up behind it. Well past the largest,
    // and within what loopback's socket buffers hold at once.
    const std::vector<unsigned char> huge = textMessage(100, std::string(160 * 1024, 'a'));
    ENetPacket* packet =
        enet_packet_create(huge.data(), huge.size(), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    ASSERT_EQ(enet_peer_send(rawPeer, 1, packet), 0);
    sendRaw(textMessage(100, "after"));
    ASSERT_TRUE(pumpUntil([&] { return chatted("after"); }));
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(log.count(NetworkEvent::CHAT), 1);
    EXPECT_TRUE(network.isConnected());
}

} // namespace
