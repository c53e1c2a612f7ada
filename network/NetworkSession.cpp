// The game connection over ENet.
#include "network/NetworkSession.h"

#include "base/Log.h"
#include "network/BitStream.h"

#include <enet/enet.h>

namespace Lumbra {

namespace {

// ENet orders packets per channel, so with two of them a lost reliable packet being sent again
// does not hold up the unreliable ones.
constexpr std::size_t CHANNELS = 2;
constexpr enet_uint8 RELIABLE_CHANNEL = 0;
constexpr enet_uint8 UNRELIABLE_CHANNEL = 1;
// A refused or unanswered connect ends after about a second and a half instead of half a minute.
constexpr enet_uint32 CONNECT_TIMEOUT_MINIMUM = 500;
constexpr enet_uint32 CONNECT_TIMEOUT_MAXIMUM = 1000;
// Told with a disconnect that the player meant it; a lost connection carries 0.
constexpr enet_uint32 LEFT_ON_PURPOSE = 1;
// A connect that is not carried through frees the host's one slot within three seconds.
constexpr enet_uint32 HALF_OPEN_TIMEOUT_MINIMUM = 1000;
constexpr enet_uint32 HALF_OPEN_TIMEOUT_MAXIMUM = 3000;
// The largest message either side takes; ENet's own limit (32 MB) is what a peer could make
// this side gather.
constexpr std::size_t MAXIMUM_PACKET = 128 * 1024;

// Sessions alive now. ENet's set-up is global, so the first session initialises it and the last
// one shuts it down. The count is a plain int without a lock.
int enetUsers = 0;

void useEnet()
{
    if (enetUsers++ == 0 && enet_initialize() != 0)
        Log::warning() << "ENet could not be initialised; network play will not work" << std::endl;
}

void releaseEnet()
{
    if (--enetUsers == 0)
        enet_deinitialize();
}

std::string hostText(const ENetAddress& address)
{
    char text[64] = {};
    // ENet writes the numeric address into the buffer; when that fails the text is empty, which
    // affects only what is logged and told to the listener.
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0)
        return std::string();
    return text;
}

} // namespace

NetworkSession::NetworkSession(NetworkFrameListener& frames, Listener& listener)
    : frames(frames), listener(listener)
{
    // Must come before any host is created.
    useEnet();
}

NetworkSession::~NetworkSession()
{
    // The handlers go first so that no frame calls into a session being torn down. Both hosts must
    // be destroyed before releaseEnet, which may shut ENet down.
    frames.removeHandler(joining);
    frames.removeHandler(hosting);
    destroyClient();
    stopServer();
    releaseEnet();
}

bool NetworkSession::startServer()
{
    // Already hosting counts as success, and the handler is not added again.
    if (gameServer)
        return true;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = GAME_SERVER_PORT;
    // One peer: a second joiner is not answered at all, and its attempt fails on its side.
    gameServer = enet_host_create(&address, 1, CHANNELS, 0, 0);
    if (!gameServer) {
        Log::warning() << "GameServer failed to start. Terminating." << std::endl;
        return false;
    }
    // Set before the host is first serviced, so no message is gathered under ENet's larger
    // default.
    gameServer->maximumPacketSize = MAXIMUM_PACKET;
    Log::info() << "GameServer started, waiting for connections." << std::endl;
    frames.addHandler(hosting);
    return true;
}

void NetworkSession::stopServer()
{
    if (gameServer) {
        // The immediate disconnect sends its notice at once and produces no local event, so
        // playerLeft is not called for a stop from this side.
        if (player) {
            enet_peer_disconnect_now(player, LEFT_ON_PURPOSE);
            player = nullptr;
        }
        enet_host_destroy(gameServer);
        gameServer = nullptr;
        // It points into the host's own peer array, which has just been freed.
        halfOpen = nullptr;
    }
}

void NetworkSession::connect(const std::string& address)
{
    // An earlier attempt or connection is dropped first, without a call to the listener.
    destroyClient();
    failurePending = false;
    serverAddress = address;
    frames.addHandler(joining);

    ENetAddress remote{};
    // Takes a numeric address only; a host name fails here and is not looked up.
    if (enet_address_set_host_ip(&remote, address.c_str()) != 0) {
        Log::warning() << "Client failed to connect" << std::endl;
        // The failure is only noted here. serveJoiner reports it on a later frame, so
        // connectFailed is never called from inside connect.
        failurePending = true;
        return;
    }
    remote.port = GAME_SERVER_PORT;
    ENetAddress local{};
    local.host = ENET_HOST_ANY;
    local.port = GAME_CLIENT_PORT;
    gameClient = enet_host_create(&local, 1, CHANNELS, 0, 0);
    if (!gameClient) {
        // The port is taken (a second game on this machine): any port serves a joiner.
        local.port = 0;
        gameClient = enet_host_create(&local, 1, CHANNELS, 0, 0);
    }
    if (gameClient)
        gameClient->maximumPacketSize = MAXIMUM_PACKET;
    // This only starts the handshake. Its outcome arrives as an event in serveJoiner, and until
    // then clientConnected stays false and nothing is sent to the server.
    server = gameClient ? enet_host_connect(gameClient, &remote, CHANNELS, 0) : nullptr;
    if (!server) {
        Log::warning() << "Client failed to connect" << std::endl;
        destroyClient();
        failurePending = true;
        return;
    }
    // The 0 keeps ENet's default retry limit; only the two time bounds, in milliseconds, are
    // shortened.
    enet_peer_timeout(server, 0, CONNECT_TIMEOUT_MINIMUM, CONNECT_TIMEOUT_MAXIMUM);
    Log::info() << "Client Connecting" << std::endl;
}

void NetworkSession::destroyClient()
{
    if (gameClient) {
        // Only a completed connection gets a parting notice; an attempt still under way is simply
        // dropped with its host.
        if (server && clientConnected)
            enet_peer_disconnect_now(server, LEFT_ON_PURPOSE);
        enet_host_destroy(gameClient);
    }
    gameClient = nullptr;
    server = nullptr;
    clientConnected = false;
}

std::uint64_t NetworkSession::getBytesSent() const
{
    std::uint64_t total = 0;
    // A host's count goes with it, so the total can fall when a host is destroyed.
    for (const ENetHost* host : {gameServer, gameClient})
        if (host)
            total += host->totalSentData;
    return total;
}

void NetworkSession::serveHost()
{
    ENetEvent event;
    // A wait of 0 never blocks the frame; the loop drains what has arrived. The host is tested on
    // each pass because a listener may stop the server from its callback.
    while (gameServer && enet_host_service(gameServer, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (player) {
                enet_peer_disconnect_now(event.peer, 0);
                break;
            }
            player = event.peer;
            // Cleared before watchHalfOpen runs, so a completed join is not logged as an abandoned
            // one.
            halfOpen = nullptr;
            // Connected: the transport's own timeouts again, as on the joiner's side.
            enet_peer_timeout(player, 0, 0, 0);
            playerAddress = hostText(event.peer->address);
            Log::info() << "ID_NEW_INCOMING_CONNECTION from " << playerAddress << ":"
                        << event.peer->address.port << std::endl;
            listener.playerJoined(playerAddress);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (event.peer != player)
                break;
            Log::info() << (event.data == LEFT_ON_PURPOSE ? "ID_DISCONNECTION_NOTIFICATION"
                                                          : "ID_CONNECTION_LOST")
                        << std::endl;
            // Cleared before the listener is told, so anything it sends from playerLeft is not
            // addressed to the departed peer.
            player = nullptr;
            listener.playerLeft(playerAddress);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (event.peer == player)
                listener.received(event.packet->data, event.packet->dataLength);
            // The packet is freed right after the callback, so the listener must copy whatever it
            // wants to keep.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    watchHalfOpen();
}

void NetworkSession::watchHalfOpen()
{
    if (!gameServer)
        return;
    for (std::size_t i = 0; i < gameServer->peerCount; ++i) {
        ENetPeer* peer = &gameServer->peers[i];
        // ENet numbers its states from disconnected through the handshake steps to connected, so
        // this range means a handshake in progress.
        const bool opening = peer != player && peer->state != ENET_PEER_STATE_DISCONNECTED &&
            peer->state < ENET_PEER_STATE_CONNECTED;
        if (opening) {
            // ENet gives no event for it, and would hold it for its usual half a minute.
            if (peer != halfOpen)
                halfOpenAddress = hostText(peer->address);
            // Remembered between frames, with its address text, so that its disappearance can be
            // noticed and logged later.
            halfOpen = peer;
            enet_peer_timeout(peer, 0, HALF_OPEN_TIMEOUT_MINIMUM, HALF_OPEN_TIMEOUT_MAXIMUM);
        } else if (peer == halfOpen) {
            // Gone without connecting: ENet dropped it without a word.
            halfOpen = nullptr;
            Log::info() << "A connection attempt from " << halfOpenAddress
                        << " was not completed; the game is open again" << std::endl;
        }
    }
}

void NetworkSession::serveJoiner()
{
    if (failurePending) {
        // The flag and the handler are cleared before the callback, so a listener may call connect
        // again from connectFailed without its new attempt being undone here.
        failurePending = false;
        frames.removeHandler(joining);
        listener.connectFailed(serverAddress);
        return;
    }
    ENetEvent event;
    while (gameClient && enet_host_service(gameClient, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (event.peer != server)
                break;
            Log::info() << "ID_CONNECTION_REQUEST_ACCEPTED" << std::endl;
            clientConnected = true;
            // Connected: a slow frame (a level loading) must not cost the connection.
            enet_peer_timeout(server, 0, 0, 0);
            listener.connected(serverAddress);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            if (event.peer != server)
                break;
            // Saved before the reset below, since it decides what the listener hears:
            // connectFailed for an attempt that never completed, disconnected for a connection
            // that ended.
            const bool wasConnected = clientConnected;
            server = nullptr;
            clientConnected = false;
            enet_host_destroy(gameClient);
            gameClient = nullptr;
            frames.removeHandler(joining);
            if (!wasConnected) {
                Log::warning() << "ID_CONNECTION_ATTEMPT_FAILED" << std::endl;
                listener.connectFailed(serverAddress);
            } else {
                Log::info() << (event.data == LEFT_ON_PURPOSE ? "ID_DISCONNECTION_NOTIFICATION"
                                                              : "ID_CONNECTION_LOST")
                            << std::endl;
                listener.disconnected(serverAddress);
            }
            // The host that filled this event is gone. If the listener started a new connection,
            // it is served from the next frame on.
            return;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            if (event.peer == server && clientConnected)
                listener.received(event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
}

void NetworkSession::sendReliable(const BitStream& message)
{
    send(message, true);
}

void NetworkSession::sendUnreliable(const BitStream& message)
{
    send(message, false);
}

void NetworkSession::send(const BitStream& message, bool reliable)
{
    // Without the reliable flag ENet still sequences packets and discards late ones, so an old
    // player update cannot overwrite a newer one.
    const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    const enet_uint8 channel = reliable ? RELIABLE_CHANNEL : UNRELIABLE_CHANNEL;
    const auto sendTo = [&](ENetHost* host, ENetPeer* peer) {
        // ENet copies the bytes, so the message may be a temporary. A successful send hands the
        // packet to ENet; after a failed one it is still ours to destroy.
        ENetPacket* packet =
            enet_packet_create(message.GetData(), message.GetNumberOfBytesUsed(), flags);
        if (packet && enet_peer_send(peer, channel, packet) != 0)
            enet_packet_destroy(packet);
        // Out now: a result is often the last thing sent before the game moves on.
        enet_host_flush(host);
    };
    // With no one connected, neither branch runs and the message is dropped, not queued.
    if (gameServer && player)
        sendTo(gameServer, player);
    if (gameClient && server && clientConnected)
        sendTo(gameClient, server);
}

} // namespace Lumbra
