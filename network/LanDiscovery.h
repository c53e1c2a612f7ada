#pragma once

#include "network/NetworkFrameListener.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace Lumbra {

// Finding a host on the local network over plain UDP broadcast: a host answers every ping on the
// discovery port while it is open; a joiner pings the broadcast address and hears each host that
// answers, at frame end.
class LanDiscovery {
public:
    static constexpr std::uint16_t DISCOVERY_SERVER_PORT = 37328;
    static constexpr std::uint16_t DISCOVERY_CLIENT_PORT = 37329;

    using ServerFound = std::function<void(const std::string& address)>;

    LanDiscovery(NetworkFrameListener& frames, ServerFound serverFound);
    ~LanDiscovery();
    LanDiscovery(const LanDiscovery&) = delete;
    LanDiscovery& operator=(const LanDiscovery&) = delete;

    // Host: answers pings from now on; nothing happens when it already does.
    void openAnswers();
    void closeAnswers();
    bool isAnswering() const { return answerSocket >= 0; }

    // Joiner: pings the broadcast address; each host that answers goes to serverFound, once a
    // search.
    void search();

    // The address searches ping: the setting NETWORK_BROADCAST_ADDRESS, else this machine's
    // local network broadcast address, else 255.255.255.255.
    static std::string broadcastAddress();

private:
    void answerPings();
    void collectAnswers();
    void closeSearch();

    NetworkFrameListener& frames;
    ServerFound serverFound;
    int answerSocket = -1;
    int searchSocket = -1;
    std::set<std::string> heard; // the hosts that answered this search
    const NetworkFrameListener::Handler answering = [this] { answerPings(); };
    const NetworkFrameListener::Handler searching = [this] { collectAnswers(); };
};

} // namespace Lumbra
