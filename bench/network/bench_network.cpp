// Cost of the network layer: writing and reading one object state; a chat line's trip from a
// host to its joiner and back over loopback (both in this process, on the game's ports); and two
// players in play, a host and a joiner in two processes over loopback, each sending its player
// every third frame: the time from sending a player update to applying it, the bytes each player
// puts on the wire per second, and the layer's share of a frame.
// Prints "name: value unit" lines.

#include "core/GameObject.h"
#include "core/LevelEvent.h"
#include "core/NetworkEvent.h"
#include "network/BitStream.h"
#include "network/LanNetworkManagerImp.h"
#include "network/ReplicatingNetworkComponent.h"
#include "tests/support/NetworkStage.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

void objectState()
{
    Lumbra::GameObject sender("x_a_sender_");
    Lumbra::GameObject receiver("x_a_receiver_");
    auto* out = new Lumbra::ReplicatingNetworkComponent("x_a_sender_network");
    auto* in = new Lumbra::ReplicatingNetworkComponent("x_a_receiver_network");
    sender.addGOC(out);
    receiver.addGOC(in);
    const int rounds = 200000;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        sender.changePosition(i, 2 * i, 3);
        Lumbra::BitStream written;
        out->serialize(written);
        Lumbra::BitStream read(written.GetData(), written.GetNumberOfBytesUsed());
        in->deserialize(read, nullptr);
    }
    std::printf("network.object_state_round_trip: %.3f us\n",
                microseconds(Clock::now() - start) / rounds);
}

// Counts the chat lines a side receives.
class ChatCounter {
public:
    void received(Lumbra::Event*) { ++lines; }
    int lines = 0;
};

void chatRoundTrip()
{
    Lumbra::LanNetworkManagerImp host;
    Lumbra::LanNetworkManagerImp joiner;
    ChatCounter hostChat;
    ChatCounter joinerChat;
    host.addEventListener(Lumbra::NetworkEvent::CHAT, &hostChat, &ChatCounter::received);
    joiner.addEventListener(Lumbra::NetworkEvent::CHAT, &joinerChat, &ChatCounter::received);
    host.startServer();
    joiner.connectToServer("127.0.0.1");
    for (int i = 0; i < 200000 && !(host.isConnected() && joiner.isConnected()); ++i) {
        host.processFrame();
        joiner.processFrame();
    }
    if (!joiner.isConnected()) {
        std::printf("network.chat_round_trip: not connected\n");
        return;
    }
    std::vector<double> trips;
    for (int i = 0; i < 200; ++i) {
        const Clock::time_point start = Clock::now();
        host.sendChat("ping");
        for (long spin = 0; joinerChat.lines <= i && spin < 100000000; ++spin)
            joiner.processFrame();
        joiner.sendChat("pong");
        for (long spin = 0; hostChat.lines <= i && spin < 100000000; ++spin)
            host.processFrame();
        trips.push_back(microseconds(Clock::now() - start));
    }
    std::sort(trips.begin(), trips.end());
    std::printf("network.chat_round_trip_median: %.1f us\n", trips[trips.size() / 2]);
}

// What one side measured in play.
struct PlayFigures {
    double latencyMedianMs[2] = {0, 0}; // at 60 frames a second, at 10000
    double bytesPerSecond = 0;
    double layerMicrosecondsPerFrame = 0;
    bool ok = false;
};

// One side of a two-player game on a small level of its own. The sender stamps its player's
// height with the time (microseconds from a start both processes share) just before the frame
// that may send it; the receiver reads the stamp back from the other player after each frame.
PlayFigures playSide(bool hosting, Clock::time_point epoch)
{
    PlayFigures figures;
    NetworkTest::Stage stage;
    Lumbra::LevelBlock* first = stage.level.addPlacedBlock("b1", 500);
    stage.level.addPlacedBlock("b2", 1500);
    stage.level.addPlacedBlock("b3", 2500);
    Lumbra::Character* active = hosting ? stage.level.addPlayers("x_p_one_", "x_p_two_")
                                        : stage.level.addPlayers("x_p_two_", "x_p_one_");
    Lumbra::GameObject* other = stage.level.getOtherPlayer();
    Lumbra::LanNetworkManagerImp network;

    const auto pumpUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 10000; ++i) {
            network.processFrame();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    if (hosting) {
        network.startServer();
        if (!pumpUntil([&] { return network.isConnected(); }))
            return figures;
        network.sendStart("stage");
    } else {
        // The host may still be opening its port.
        bool connected = false;
        for (int attempt = 0; attempt < 20 && !connected; ++attempt) {
            network.connectToServer("127.0.0.1");
            connected = pumpUntil([&] { return network.isConnected(); });
        }
        if (!connected || !pumpUntil([&] {
                return network.getPhase() == Lumbra::LanNetworkManagerImp::Phase::STARTING;
            }))
            return figures;
    }
    network.attachToLevel();
    // The first block closes behind both players as the level starts.
    Lumbra::LevelEvent closed(Lumbra::LevelEvent::BLOCK_CLOSED, first);
    stage.level.raise(&closed, true);
    if (!pumpUntil([&] { return network.isSendingPlayerUpdates(); }))
        return figures;

    const auto micros = [&] { return microseconds(Clock::now() - epoch); };
    const std::chrono::microseconds ticks[2] = {std::chrono::microseconds(16667),
                                                std::chrono::microseconds(100)};
    const double seconds[2] = {3.0, 1.0};
    for (int phase = 0; phase < 2; ++phase) {
        std::vector<double> latencies;
        double lastStamp = other->getPosition().y;
        double layerMicroseconds = 0;
        long frames = 0;
        const std::uint64_t bytesBefore = network.getBytesSent();
        const Clock::time_point start = Clock::now();
        Clock::time_point next = start;
        while (Clock::now() - start < std::chrono::duration<double>(seconds[phase])) {
            active->changePosition(1500, micros(), 0);
            const Clock::time_point frameStart = Clock::now();
            network.processFrame();
            layerMicroseconds += microseconds(Clock::now() - frameStart);
            ++frames;
            const double stamp = other->getPosition().y;
            if (stamp != lastStamp && stamp > 0) {
                latencies.push_back(micros() - stamp);
                lastStamp = stamp;
            }
            next += ticks[phase];
            std::this_thread::sleep_until(next);
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (latencies.empty())
            return figures;
        std::sort(latencies.begin(), latencies.end());
        figures.latencyMedianMs[phase] = latencies[latencies.size() / 2] / 1000.0;
        if (phase == 0) {
            figures.bytesPerSecond = (network.getBytesSent() - bytesBefore) / elapsed;
            figures.layerMicrosecondsPerFrame = layerMicroseconds / frames;
        }
    }
    // Let the last updates land before the connection goes.
    figures.ok = true;
    return figures;
}

void twoPlayersInPlay()
{
    const Clock::time_point epoch = Clock::now();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::printf("network.play: no pipe\n");
        return;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const PlayFigures host = playSide(true, epoch);
        const ssize_t written = write(pipeEnds[1], &host, sizeof host);
        _exit(written == sizeof host ? 0 : 1);
    }
    close(pipeEnds[1]);
    const PlayFigures joiner = playSide(false, epoch);
    PlayFigures host;
    const bool read = ::read(pipeEnds[0], &host, sizeof host) == sizeof host;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read || !host.ok || !joiner.ok) {
        std::printf("network.play: the two players did not get into play\n");
        return;
    }
    std::printf("network.player_update_latency_median_at_60fps: %.2f ms\n",
                (host.latencyMedianMs[0] + joiner.latencyMedianMs[0]) / 2);
    std::printf("network.player_update_latency_median_at_10000fps: %.3f ms\n",
                (host.latencyMedianMs[1] + joiner.latencyMedianMs[1]) / 2);
    std::printf("network.bytes_per_second_per_player: %.0f B/s\n",
                (host.bytesPerSecond + joiner.bytesPerSecond) / 2);
    const double perFrame = (host.layerMicrosecondsPerFrame + joiner.layerMicrosecondsPerFrame) / 2;
    std::printf("network.layer_time_per_frame: %.2f us\n", perFrame);
    std::printf("network.layer_share_of_a_60fps_frame: %.4f %%\n", perFrame / 16666.7 * 100);
}

} // namespace

int main()
{
    // The layer's console lines would bury the results.
    std::ostringstream console;
    std::streambuf* screen = std::cout.rdbuf(console.rdbuf());
    objectState();
    chatRoundTrip();
    twoPlayersInPlay();
    std::cout.rdbuf(screen);
    return 0;
}
