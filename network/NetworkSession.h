#pragma once

#include "network/NetworkFrameListener.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct _ENetHost;
struct _ENetPeer;

namespace Lumbra {

class BitStream;

// The game connection over ENet. A host takes one player; a joiner connects to one host. The
// connection is serviced at frame end, and what happens on it is told to the listener there.
class NetworkSession {
public:
    static constexpr std::uint16_t GAME_SERVER_PORT = 37326;
    static constexpr std::uint16_t GAME_CLIENT_PORT = 37327;

    class Listener {
    public:
        // The host's player came or went.
        virtual void playerJoined(const std::string& address) = 0;
        virtual void playerLeft(const std::string& address) = 0;
        // The joiner's host took it, could not be reached, or went.
        virtual void connected(const std::string& address) = 0;
        virtual void connectFailed(const std::string& address) = 0;
        virtual void disconnected(const std::string& address) = 0;
        // One whole message from the other side.
        virtual void received(const unsigned char* data, std::size_t length) = 0;

    protected:
        ~Listener() = default;
    };

    NetworkSession(NetworkFrameListener& frames, Listener& listener);
    // Leaves: the other side is told it was on purpose.
    ~NetworkSession();
    NetworkSession(const NetworkSession&) = delete;
    NetworkSession& operator=(const NetworkSession&) = delete;

    // Host: listens for one player; false when the port cannot be had.
    bool startServer();
    // Joiner: returns at once and replaces any earlier connection; connected or connectFailed
    // follows at a later frame end.
    void connect(const std::string& address);

    // To whoever is on the other end; with nobody there, nothing goes out.
    void sendReliable(const BitStream& message);
    // Unreliable and sequenced, so a late message is dropped, never taken after a newer one.
    void sendUnreliable(const BitStream& message);

    bool isHosting() const { return gameServer != nullptr; }
    bool hasPlayer() const { return player != nullptr; }
    bool isJoined() const { return clientConnected; }
    bool isConnected() const { return hasPlayer() || isJoined(); }
    // Everything this side's game connection has put on the wire, with the transport's own
    // headers, acknowledgements and pings.
    std::uint64_t getBytesSent() const;

private:
    void serveHost();
    // A connect begun but not carried through holds the host's one slot: it is given a short
    // time, and said when it ends.
    void watchHalfOpen();
    void serveJoiner();
    void send(const BitStream& message, bool reliable);
    void destroyClient();
    void stopServer();

    NetworkFrameListener& frames;
    Listener& listener;
    _ENetHost* gameServer = nullptr;
    _ENetHost* gameClient = nullptr;
    _ENetPeer* player = nullptr; // the host's one joiner
    _ENetPeer* server = nullptr; // the joiner's host
    _ENetPeer* halfOpen = nullptr; // a connect under way on the host
    std::string halfOpenAddress;
    bool clientConnected = false;
    std::string serverAddress;
    std::string playerAddress;
    bool failurePending = false; // a connect that failed before it began, told at frame end
    const NetworkFrameListener::Handler hosting = [this] { serveHost(); };
    const NetworkFrameListener::Handler joining = [this] { serveJoiner(); };
};

} // namespace Lumbra
