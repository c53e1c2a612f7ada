// Host discovery over plain UDP sockets.
#include "network/LanDiscovery.h"

#include "base/Config.h"
#include "base/Log.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace Lumbra {

namespace {

// Both sides compare a whole datagram with these texts. They are sent with sizeof - 1, without the
// terminating zero, because a received zero would become part of the string and break the match.
const char PING[] = "Tarvok?";
const char PONG[] = "Tarvok!";

std::string hostText(const sockaddr_in& address)
{
    // Zero-filled, so a failed conversion gives an empty string.
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

// Returns a socket bound to port on every interface, or -1 with nothing left open. It is
// non-blocking because the handlers poll it at frame end, and a waiting read would stall the game.
int openUdpSocket(std::uint16_t port, bool broadcast)
{
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Without this option the system refuses to send to a broadcast address; the answering side
    // replies to single hosts and does not need it.
    if (broadcast)
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// One datagram, if one is waiting; false when none is.
bool receiveDatagram(int s, std::string& text, sockaddr_in& from)
{
    // A longer datagram is cut to 64 bytes, which is still far longer than either text and so
    // cannot match.
    char buffer[64];
    socklen_t length = sizeof from;
    const ssize_t n =
        recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    // An empty datagram gives n == 0 and counts as received, so it does not end the caller's loop
    // early; errors do end it, just as an empty queue does.
    if (n < 0)
        return false;
    text.assign(buffer, static_cast<std::size_t>(n));
    return true;
}

} // namespace

LanDiscovery::LanDiscovery(NetworkFrameListener& frames, ServerFound serverFound)
    : frames(frames), serverFound(std::move(serverFound))
{}

LanDiscovery::~LanDiscovery()
{
    // Both handlers capture this and are listed by address, so they must be off the frame listener
    // before the members go.
    closeAnswers();
    closeSearch();
}

void LanDiscovery::openAnswers()
{
    if (answerSocket >= 0)
        return;
    answerSocket = openUdpSocket(DISCOVERY_SERVER_PORT, false);
    if (answerSocket < 0) {
        Log::warning() << "BroadcastServer failed to start. Terminating." << std::endl;
        return;
    }
    Log::info() << "BroadcastServer started, waiting for connections." << std::endl;
    // Listed only once the socket is open; after a failure a later call starts again from the
    // beginning.
    frames.addHandler(answering);
}

// Works in any state: removing an unlisted handler does nothing, and the -1 keeps a second call
// from closing a descriptor number that may have been reused.
void LanDiscovery::closeAnswers()
{
    frames.removeHandler(answering);
    if (answerSocket >= 0)
        close(answerSocket);
    answerSocket = -1;
}

void LanDiscovery::search()
{
    // A new search reports every answering host again, even those the previous one found.
    heard.clear();
    // The socket stays open between searches, so only the first successful call binds the port.
    if (searchSocket < 0)
        searchSocket = openUdpSocket(DISCOVERY_CLIENT_PORT, true);
    if (searchSocket >= 0) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(DISCOVERY_SERVER_PORT);
        const std::string target = broadcastAddress();
        // inet_pton takes only a dotted IPv4 address, so a host name in the setting ends in the
        // log line and no ping is sent.
        if (inet_pton(AF_INET, target.c_str(), &to.sin_addr) == 1)
            sendto(searchSocket, PING, sizeof PING - 1, 0, reinterpret_cast<sockaddr*>(&to),
                   sizeof to);
        else
            Log::info() << "No broadcast address to ping: " << target << std::endl;
        frames.addHandler(searching);
    } else {
        Log::warning() << "SearchPeer failed to start." << std::endl;
    }
    Log::info() << "Pinging" << std::endl;
}

void LanDiscovery::closeSearch()
{
    frames.removeHandler(searching);
    if (searchSocket >= 0)
        close(searchSocket);
    searchSocket = -1;
}

std::string LanDiscovery::broadcastAddress()
{
    if (Config* config = Config::getSingletonPtr()) {
        const std::string configured = config->get("NETWORK_BROADCAST_ADDRESS");
        if (!configured.empty())
            return configured;
    }
    std::string found = "255.255.255.255";
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return found;
    // The first interface that is up, has an IPv4 address, can broadcast and is not loopback wins;
    // later ones are not considered, so a machine on several networks pings just one.
    for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET && (flags & IFF_UP) &&
            (flags & IFF_BROADCAST) && !(flags & IFF_LOOPBACK) && i->ifa_broadaddr) {
            found = hostText(*reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr));
            break;
        }
    }
    freeifaddrs(interfaces);
    return found;
}

void LanDiscovery::answerPings()
{
    std::string text;
    sockaddr_in from{};
    // Empties the queue in one frame. The reply goes to the address and port the ping came from,
    // which is where the searcher's socket listens.
    while (answerSocket >= 0 && receiveDatagram(answerSocket, text, from))
        if (text == PING)
            sendto(answerSocket, PONG, sizeof PONG - 1, 0, reinterpret_cast<sockaddr*>(&from),
                   sizeof from);
}

void LanDiscovery::collectAnswers()
{
    std::string text;
    sockaddr_in from{};
    while (searchSocket >= 0 && receiveDatagram(searchSocket, text, from)) {
        if (text != PONG)
            continue;
        const std::string host = hostText(from);
        // One host is one server however often it answers.
        if (!heard.insert(host).second)
            continue;
        Log::info() << "Got pong from " << host << ":" << ntohs(from.sin_port) << std::endl;
        serverFound(host);
    }
}

} // namespace Lumbra
