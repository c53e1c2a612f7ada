// Cost of the network layer: writing and reading one object state, and a chat line's trip from a
// host to its joiner and back over loopback (both in this process, on the game's ports).
// Prints "name: value unit" lines.

#include "core/GameObject.h"
#include "core/NetworkEvent.h"
#include "network/BitStream.h"
#include "network/RakNetNetworkManagerImp.h"
#include "network/RaknetNetworkComponent.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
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
    auto* out = new Lumbra::RaknetNetworkComponent("x_a_sender_network");
    auto* in = new Lumbra::RaknetNetworkComponent("x_a_receiver_network");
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
    Lumbra::RakNetNetworkManagerImp host;
    Lumbra::RakNetNetworkManagerImp joiner;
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

} // namespace

int main()
{
    // The layer's console lines would bury the results.
    std::ostringstream console;
    std::streambuf* screen = std::cout.rdbuf(console.rdbuf());
    objectState();
    chatRoundTrip();
    std::cout.rdbuf(screen);
    return 0;
}
