/*
 * Runs real network layers against each other over loopback sockets and checks discovery,
 * connecting, messages, refusal and leaving. Nothing advances by itself: runFramesUntil calls
 * processFrame on each layer in sides until a condition on the logs or the layers holds, and
 * events reach the logs along the way. A test that adds, destroys or gives away a layer therefore
 * has to keep sides in step with it. Logs are not cleared within a test, so the counts checked are
 * totals since its start.
 */
#include "tests/support/NetworkStage.h"

#include "base/Config.h"
#include "core/Delegate.h"
#include "core/NetworkEvent.h"
#include "network/LanNetworkManagerImp.h"
#include "network/NetworkManager.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using Lumbra::LanNetworkManagerImp;
using Lumbra::NetworkEvent;
using NetworkTest::EventLog;
using Phase = LanNetworkManagerImp::Phase;

// A network layer and what it raised.
struct Side {
    // The listener registered in the constructor is given the address of this object's log, so a
    // Side has to stay where it was built. That is why the tests pass Sides around by pointer or
    // reference.
    std::unique_ptr<LanNetworkManagerImp> network = std::make_unique<LanNetworkManagerImp>();
    EventLog log;
    Side()
    {
        network->addEventListenerForAll(
            Lumbra::Delegate::fromMethod<EventLog>(&log, &EventLog::record));
    }
    // Type and message must match at the same index, so a type from one event and a text from
    // another do not count as a match.
    bool raised(const std::string& type, const std::string& message) const
    {
        for (std::size_t i = 0; i < log.types.size(); ++i)
            if (log.types[i] == type && log.messages[i] == message)
                return true;
        return false;
    }
};

// A host and a joiner in one process, over loopback only: discovery pings the loopback
// network's broadcast address.
class NetworkLayerTest : public ::testing::Test {
protected:
    // The members host and joiner are built before this body runs and destroyed after the
    // destructor's body, so both layers exist for a while without the config. A layer cannot count
    // on it while being constructed or destroyed.
    NetworkLayerTest()
    {
        config = new Lumbra::Config();
        config->define("NETWORK_BROADCAST_ADDRESS", "127.255.255.255");
    }
    ~NetworkLayerTest() override { delete config; }

    Lumbra::Config* config;
    Side host;
    Side joiner;
    // The layers that get frames. Each entry's network is dereferenced every round, so an entry
    // has to go before its network is reset or released.
    std::vector<Side*> sides{&host, &joiner};

    // Frames until done holds; false if it still does not after a few seconds' worth.
    bool runFramesUntil(const std::function<bool()>& done)
    {
        // 1000 rounds with 5 ms of sleep come to about five seconds. The condition is checked
        // after each layer had its frame, so at least one round runs even if the condition held
        // from the start.
        for (int frame = 0; frame < 1000; ++frame) {
            for (Side* side : sides)
                side->network->processFrame();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Meant for logs without an earlier PLAYER_JOINED. The totals are compared with 1, so on a
    // second call they could already match before the new connection is made.
    void connect()
    {
        host.network->startServer();
        joiner.network->connectToServer("127.0.0.1");
        ASSERT_TRUE(runFramesUntil([&] {
            return host.log.count(NetworkEvent::PLAYER_JOINED) == 1 &&
                joiner.log.count(NetworkEvent::PLAYER_JOINED) == 1;
        }));
    }
};

TEST_F(NetworkLayerTest, DiscoveryFindsTheHostUntilAPlayerJoins)
{
    host.network->startServer();
    EXPECT_TRUE(host.network->isDiscoverable());
    joiner.network->searchServers();
    ASSERT_TRUE(
        runFramesUntil([&] { return joiner.raised(NetworkEvent::NEW_SERVER, "127.0.0.1"); }));

    joiner.network->connectToServer("127.0.0.1");
    ASSERT_TRUE(runFramesUntil([&] { return host.network->isConnected(); }));
    EXPECT_TRUE(host.raised(NetworkEvent::PLAYER_JOINED, "127.0.0.1"));
    EXPECT_FALSE(host.network->isDiscoverable());
}

// A host is listed once a search however often it answers; the next search hears it again.
TEST_F(NetworkLayerTest, AHostThatAnswersOftenIsFoundOnceASearch)
{
    // A plain UDP socket plays the host here, which allows any number of answers to be sent. No
    // layer is started as a server.
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(LanNetworkManagerImp::DISCOVERY_CLIENT_PORT);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto answer = [&](int times) {
        // The 7 is the length of the text without its closing zero byte.
        for (int i = 0; i < times; ++i)
            sendto(s, "Tarvok!", 7, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    };
    for (int search = 1; search <= 2; ++search) {
        // Searching comes first so that the joiner is listening when the answers are sent; UDP
        // does not keep datagrams for a port nobody has opened.
        joiner.network->searchServers();
        answer(5); // on loopback all five wait before the next frame reads any
        // The comparison is for equality on purpose. If a search listed all five answers, the
        // total could jump from 0 to 5 in one frame and the wait would run out. The second search
        // has to bring the total to 2.
        ASSERT_TRUE(
            runFramesUntil([&] { return joiner.log.count(NetworkEvent::NEW_SERVER) == search; }));
        EXPECT_EQ(joiner.log.count(NetworkEvent::NEW_SERVER), search);
    }
    close(s);
}

TEST_F(NetworkLayerTest, LobbyAndGameMessagesTravelBothWays)
{
    connect();
    const struct {
        const char* name;
        bool fromHost;
        std::function<void(LanNetworkManagerImp&)> send;
        std::string type;
        std::string message;
    } cases[] = {
        {"chat", true, [](auto& n) { n.sendChat("hello 'there'"); }, NetworkEvent::CHAT,
         "hello 'there'"},
        {"chat back", false, [](auto& n) { n.sendChat("hi"); }, NetworkEvent::CHAT, "hi"},
        {"empty chat", false, [](auto& n) { n.sendChat(""); }, NetworkEvent::CHAT, ""},
        {"ready", false, [](auto& n) { n.sendReady(true); }, NetworkEvent::READY, ""},
        {"unready", true, [](auto& n) { n.sendReady(false); }, NetworkEvent::UNREADY, ""},
        {"start", true, [](auto& n) { n.sendStart("forest1"); }, NetworkEvent::SERVER_STARTED,
         "forest1"},
        {"result", false, [](auto& n) { n.sendResult("WIN"); }, NetworkEvent::RESULT, "WIN"},
    };
    // The cases share one connection and run in order. The result comes last, after the start,
    // because it is what ends the game that the start began.
    for (const auto& c : cases) {
        Side& from = c.fromHost ? host : joiner;
        Side& to = c.fromHost ? joiner : host;
        // The receiver may already hold events of this type: the host gets "hi" before the empty
        // chat. Waiting for more than the earlier count makes sure the new event is the one seen.
        const int before = to.log.count(c.type);
        c.send(*from.network);
        ASSERT_TRUE(runFramesUntil([&] { return to.log.count(c.type) > before; })) << c.name;
        EXPECT_EQ(to.log.messages.back(), c.message) << c.name;
    }
    EXPECT_EQ(host.network->getPhase(), Phase::LOBBY) << "the result ended the game";
    EXPECT_EQ(joiner.network->getPhase(), Phase::LOBBY);
}

// Only the host starts a game: its joiner's start is not taken, and the chat after it arrives.
TEST_F(NetworkLayerTest, TheHostTakesNoStartFromItsPlayer)
{
    connect();
    joiner.network->sendStart("forest1");
    // The chat serves as a marker: it was sent after the start, so once it arrives the start has
    // had its turn, and the zero count below is not merely a look taken too early.
    joiner.network->sendChat("after");
    ASSERT_TRUE(runFramesUntil([&] { return host.raised(NetworkEvent::CHAT, "after"); }));
    EXPECT_EQ(host.log.count(NetworkEvent::SERVER_STARTED), 0);
    EXPECT_EQ(host.network->getPhase(), Phase::LOBBY);
}

TEST_F(NetworkLayerTest, AConnectNobodyAnswersFailsAndTheNextOneWorks)
{
    // No server has been started yet, so the attempt has to run out by itself.
    joiner.network->connectToServer("127.0.0.1");
    // Back at once, without waiting for an answer.
    EXPECT_FALSE(joiner.network->isConnected());
    // The outcome is reported from a later frame, not from within connectToServer, so a caller can
    // finish its own work before any event arrives.
    EXPECT_TRUE(joiner.log.types.empty());
    ASSERT_TRUE(
        runFramesUntil([&] { return joiner.log.count(NetworkEvent::CONNECTION_FAILED) == 1; }));
    EXPECT_TRUE(joiner.raised(NetworkEvent::CONNECTION_FAILED, "127.0.0.1"));
    EXPECT_EQ(joiner.log.count(NetworkEvent::PLAYER_JOINED), 0);

    connect();
    EXPECT_TRUE(joiner.network->isConnected());
}

TEST_F(NetworkLayerTest, AnAddressThatIsNoAddressFailsAtTheNextFrame)
{
    joiner.network->connectToServer("not an address");
    EXPECT_TRUE(joiner.log.types.empty());
    // One frame is enough here, because there is no answer to wait for.
    joiner.network->processFrame();
    EXPECT_TRUE(joiner.raised(NetworkEvent::CONNECTION_FAILED, "not an address"));
}

TEST_F(NetworkLayerTest, ConnectingAgainReplacesTheConnection)
{
    connect();
    joiner.network->connectToServer("127.0.0.1");
    // The old connection is given up within the call, before any frame has run.
    EXPECT_FALSE(joiner.network->isConnected());
    // The first join from connect is part of both totals, so 2 means one new join on each side.
    ASSERT_TRUE(runFramesUntil([&] {
        return host.log.count(NetworkEvent::PLAYER_JOINED) == 2 &&
            joiner.log.count(NetworkEvent::PLAYER_JOINED) == 2;
    }));
    EXPECT_EQ(host.log.count(NetworkEvent::PLAYER_LEFT), 1);
    joiner.network->sendChat("still here");
    ASSERT_TRUE(runFramesUntil([&] { return host.raised(NetworkEvent::CHAT, "still here"); }));
}

TEST_F(NetworkLayerTest, ASecondPlayerIsRefusedAndTheFirstStays)
{
    connect();
    Side second; // its client port is taken by the first joiner: it uses another
    sides.push_back(&second);
    second.network->connectToServer("127.0.0.1");
    ASSERT_TRUE(
        runFramesUntil([&] { return second.log.count(NetworkEvent::CONNECTION_FAILED) == 1; }));
    // The refused player raises no join on the host, so the total is still the first joiner's.
    EXPECT_EQ(host.log.count(NetworkEvent::PLAYER_JOINED), 1);
    joiner.network->sendChat("first");
    ASSERT_TRUE(runFramesUntil([&] { return host.raised(NetworkEvent::CHAT, "first"); }));
}

TEST_F(NetworkLayerTest, APlayerWhoLeavesMidGameEndsItAndTheHostIsFoundAgain)
{
    connect();
    host.network->sendStart("forest1");
    ASSERT_TRUE(runFramesUntil([&] { return joiner.network->getPhase() == Phase::STARTING; }));
    // The joiner is the last entry in sides. It is removed before its network is reset, since the
    // next round would otherwise call processFrame through a null pointer.
    sides.pop_back();
    joiner.network.reset();
    ASSERT_TRUE(runFramesUntil([&] { return host.log.count(NetworkEvent::PLAYER_LEFT) == 1; }));
    EXPECT_TRUE(host.raised(NetworkEvent::PLAYER_LEFT, "127.0.0.1"));
    EXPECT_EQ(host.network->getPhase(), Phase::LOBBY);
    EXPECT_FALSE(host.network->isConnected());
    EXPECT_TRUE(host.network->isDiscoverable());

    // A fresh layer has an empty log, so the server it reports can only come from its own search
    // after the player left.
    Side next;
    sides.push_back(&next);
    next.network->searchServers();
    ASSERT_TRUE(runFramesUntil([&] { return next.raised(NetworkEvent::NEW_SERVER, "127.0.0.1"); }));
}

TEST_F(NetworkLayerTest, TheHostLeavingEndsTheJoinersGame)
{
    connect();
    host.network->sendStart("forest1");
    ASSERT_TRUE(runFramesUntil([&] { return joiner.network->getPhase() == Phase::STARTING; }));
    // The host is the first entry and has to leave the list before its network is destroyed.
    sides.erase(sides.begin());
    host.network.reset();
    ASSERT_TRUE(runFramesUntil([&] { return joiner.log.count(NetworkEvent::PLAYER_LEFT) == 1; }));
    EXPECT_EQ(joiner.network->getPhase(), Phase::LOBBY);
    EXPECT_FALSE(joiner.network->isConnected());
}

// The manager hands the layer out and raises its events again for listeners on itself.
TEST_F(NetworkLayerTest, TheManagerPassesTheLayersEventsOn)
{
    // After release() host.network is empty and no longer deletes the layer, so the host must be
    // out of sides before frames run.
    auto* layer = host.network.release();
    sides.erase(sides.begin());
    Lumbra::NetworkManager manager(layer);
    EventLog onManager;
    manager.addEventListenerForAll(
        Lumbra::Delegate::fromMethod<EventLog>(&onManager, &EventLog::record));
    EXPECT_EQ(manager.getImp(), layer);
    manager.startServer();
    joiner.network->connectToServer("127.0.0.1");
    ASSERT_TRUE(runFramesUntil([&] {
        // The layer is no longer in sides, so it gets its frame here, after the joiner's in each
        // round. Without this call the server would never handle the connection.
        layer->processFrame();
        return onManager.count(NetworkEvent::PLAYER_JOINED) == 1 && manager.isConnected();
    }));
}

} // namespace
