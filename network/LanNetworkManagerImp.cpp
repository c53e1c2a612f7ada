// The network layer over ENet; discovery over plain UDP sockets.
#include "network/LanNetworkManagerImp.h"

#include "base/Config.h"
#include "base/Log.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/LevelEvent.h"
#include "core/LiveObjects.h"
#include "core/NameHelpers.h"
#include "core/NetworkEvent.h"
#include "level/LevelContext.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelBlock.h"
#include "network/NetworkFrameListener.h"
#include "network/ReplicatingNetworkComponent.h"
#include "script/IObjectFactoryImp.h"
#include "script/ObjectFactory.h"

#include <OGRE/OgreRoot.h>
#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Lumbra {

namespace {

constexpr std::size_t CHANNELS = 2;
constexpr enet_uint8 RELIABLE_CHANNEL = 0;
// Player updates: unreliable and sequenced, so a late update is dropped, never applied over a
// newer one.
constexpr enet_uint8 UPDATE_CHANNEL = 1;
// A refused or unanswered connect ends after about a second and a half instead of half a minute.
constexpr enet_uint32 CONNECT_TIMEOUT_MINIMUM = 500;
constexpr enet_uint32 CONNECT_TIMEOUT_MAXIMUM = 1000;
// Told with a disconnect that the player meant it; a lost connection carries 0.
constexpr enet_uint32 LEFT_ON_PURPOSE = 1;

const char PING[] = "Tarvok?";
const char PONG[] = "Tarvok!";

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
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0)
        return std::string();
    return text;
}

std::string hostText(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

int openUdpSocket(std::uint16_t port, bool broadcast)
{
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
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
    char buffer[64];
    socklen_t length = sizeof from;
    const ssize_t n =
        recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0)
        return false;
    text.assign(buffer, static_cast<std::size_t>(n));
    return true;
}

ReplicatingNetworkComponent* networkComponentOf(GameObject* object)
{
    return object && LiveObjects::contains(object)
        ? dynamic_cast<ReplicatingNetworkComponent*>(object->getComponent(ComponentFamily::NETWORK))
        : nullptr;
}

// The owner that composeID(content, owner) turns into id, if there is one.
bool ownerOf(const std::string& id, const std::string& content, std::string& owner)
{
    const std::size_t at = id.rfind(content + "@");
    if (content.empty() || at == std::string::npos)
        return false;
    owner = id.substr(0, at) + id.substr(at + content.size() + 1);
    return composeID(content, owner) == id;
}

} // namespace

LanNetworkManagerImp::LanNetworkManagerImp()
{
    useEnet();
    frameListener = new NetworkFrameListener(*this);
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->addFrameListener(frameListener);
}

LanNetworkManagerImp::~LanNetworkManagerImp()
{
    detachFromLevel();
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->removeFrameListener(frameListener);
    delete frameListener;
    frameListener = nullptr;
    closeDiscovery();
    closeSearch();
    destroyClient();
    if (gameServer) {
        if (player) {
            enet_peer_disconnect_now(player, LEFT_ON_PURPOSE);
            player = nullptr;
        }
        enet_host_destroy(gameServer);
        gameServer = nullptr;
    }
    releaseEnet();
}

// ---- roles -----------------------------------------------------------------------------------

void LanNetworkManagerImp::startServer()
{
    if (gameServer) {
        // Already hosting: only discovery may need to come back.
        if (!player)
            openDiscovery();
        return;
    }
    openDiscovery();
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = GAME_SERVER_PORT;
    // One peer: a second joiner is not answered at all, and its attempt fails on its side.
    gameServer = enet_host_create(&address, 1, CHANNELS, 0, 0);
    if (!gameServer) {
        Log::warning() << "GameServer failed to start. Terminating." << std::endl;
        closeDiscovery();
        return;
    }
    Log::info() << "GameServer started, waiting for connections." << std::endl;
    frameListener->addHandler(&LanNetworkManagerImp::handleGameServer);
}

void LanNetworkManagerImp::openDiscovery()
{
    if (discoverySocket >= 0)
        return;
    discoverySocket = openUdpSocket(DISCOVERY_SERVER_PORT, false);
    if (discoverySocket < 0) {
        Log::warning() << "BroadcastServer failed to start. Terminating." << std::endl;
        return;
    }
    Log::info() << "BroadcastServer started, waiting for connections." << std::endl;
    frameListener->addHandler(&LanNetworkManagerImp::handleBroadcastServer);
}

void LanNetworkManagerImp::closeDiscovery()
{
    if (frameListener)
        frameListener->removeHandler(&LanNetworkManagerImp::handleBroadcastServer);
    if (discoverySocket >= 0)
        close(discoverySocket);
    discoverySocket = -1;
}

void LanNetworkManagerImp::searchServers()
{
    if (searchSocket < 0)
        searchSocket = openUdpSocket(DISCOVERY_CLIENT_PORT, true);
    if (searchSocket >= 0) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(DISCOVERY_SERVER_PORT);
        const std::string target = broadcastAddress();
        if (inet_pton(AF_INET, target.c_str(), &to.sin_addr) == 1)
            sendto(searchSocket, PING, sizeof PING - 1, 0, reinterpret_cast<sockaddr*>(&to),
                   sizeof to);
        else
            Log::info() << "No broadcast address to ping: " << target << std::endl;
        frameListener->addHandler(&LanNetworkManagerImp::handleSearch);
    } else {
        Log::warning() << "SearchPeer failed to start." << std::endl;
    }
    Log::info() << "Pinging" << std::endl;
}

void LanNetworkManagerImp::closeSearch()
{
    if (frameListener)
        frameListener->removeHandler(&LanNetworkManagerImp::handleSearch);
    if (searchSocket >= 0)
        close(searchSocket);
    searchSocket = -1;
}

std::string LanNetworkManagerImp::broadcastAddress()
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

void LanNetworkManagerImp::connectToServer(const std::string& address)
{
    // A new attempt replaces whatever the last one left, a game with the old host included.
    if (clientConnected)
        endGame();
    destroyClient();
    failurePending = false;
    serverAddress = address;
    frameListener->addHandler(&LanNetworkManagerImp::handleGameClient);

    ENetAddress remote{};
    if (enet_address_set_host_ip(&remote, address.c_str()) != 0) {
        Log::warning() << "Client failed to connect" << std::endl;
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
    server = gameClient ? enet_host_connect(gameClient, &remote, CHANNELS, 0) : nullptr;
    if (!server) {
        Log::warning() << "Client failed to connect" << std::endl;
        destroyClient();
        failurePending = true;
        return;
    }
    enet_peer_timeout(server, 0, CONNECT_TIMEOUT_MINIMUM, CONNECT_TIMEOUT_MAXIMUM);
    Log::info() << "Client Connecting" << std::endl;
}

void LanNetworkManagerImp::destroyClient()
{
    if (gameClient) {
        if (server && clientConnected)
            enet_peer_disconnect_now(server, LEFT_ON_PURPOSE);
        enet_host_destroy(gameClient);
    }
    gameClient = nullptr;
    server = nullptr;
    clientConnected = false;
}

bool LanNetworkManagerImp::isConnected() const
{
    return player != nullptr || clientConnected;
}

std::uint64_t LanNetworkManagerImp::getBytesSent() const
{
    std::uint64_t total = 0;
    for (const ENetHost* host : {gameServer, gameClient})
        if (host)
            total += host->totalSentData;
    return total;
}

// ---- frame-end handlers ----------------------------------------------------------------------

void LanNetworkManagerImp::processFrame()
{
    frameListener->runHandlers();
}

void LanNetworkManagerImp::handleBroadcastServer()
{
    std::string text;
    sockaddr_in from{};
    while (discoverySocket >= 0 && receiveDatagram(discoverySocket, text, from))
        if (text == PING)
            sendto(discoverySocket, PONG, sizeof PONG - 1, 0, reinterpret_cast<sockaddr*>(&from),
                   sizeof from);
}

void LanNetworkManagerImp::handleSearch()
{
    std::string text;
    sockaddr_in from{};
    while (searchSocket >= 0 && receiveDatagram(searchSocket, text, from)) {
        if (text != PONG)
            continue;
        const std::string host = hostText(from);
        Log::info() << "Got pong from " << host << ":" << ntohs(from.sin_port) << std::endl;
        raiseNetworkEvent(NetworkEvent::NEW_SERVER, host);
    }
}

void LanNetworkManagerImp::handleGameServer()
{
    ENetEvent event;
    while (gameServer && enet_host_service(gameServer, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (player) {
                enet_peer_disconnect_now(event.peer, 0);
                break;
            }
            player = event.peer;
            playerAddress = hostText(event.peer->address);
            Log::info() << "ID_NEW_INCOMING_CONNECTION from " << playerAddress << ":"
                        << event.peer->address.port << std::endl;
            // Nobody else may find this game now.
            closeDiscovery();
            raiseNetworkEvent(NetworkEvent::PLAYER_JOINED, playerAddress);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (event.peer != player)
                break;
            Log::info() << (event.data == LEFT_ON_PURPOSE ? "ID_DISCONNECTION_NOTIFICATION"
                                                          : "ID_CONNECTION_LOST")
                        << std::endl;
            player = nullptr;
            endGame();
            openDiscovery();
            raiseNetworkEvent(NetworkEvent::PLAYER_LEFT, playerAddress);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (event.peer == player)
                receiveMessage(event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
}

void LanNetworkManagerImp::handleGameClient()
{
    if (failurePending) {
        failurePending = false;
        frameListener->removeHandler(&LanNetworkManagerImp::handleGameClient);
        raiseNetworkEvent(NetworkEvent::CONNECTION_FAILED, serverAddress);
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
            raiseNetworkEvent(NetworkEvent::PLAYER_JOINED, serverAddress);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            if (event.peer != server)
                break;
            const bool wasConnected = clientConnected;
            server = nullptr;
            clientConnected = false;
            enet_host_destroy(gameClient);
            gameClient = nullptr;
            frameListener->removeHandler(&LanNetworkManagerImp::handleGameClient);
            if (!wasConnected) {
                Log::warning() << "ID_CONNECTION_ATTEMPT_FAILED" << std::endl;
                raiseNetworkEvent(NetworkEvent::CONNECTION_FAILED, serverAddress);
            } else {
                Log::info() << (event.data == LEFT_ON_PURPOSE ? "ID_DISCONNECTION_NOTIFICATION"
                                                              : "ID_CONNECTION_LOST")
                            << std::endl;
                endGame();
                raiseNetworkEvent(NetworkEvent::PLAYER_LEFT, serverAddress);
            }
            return;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            if (event.peer == server && clientConnected)
                receiveMessage(event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
}

void LanNetworkManagerImp::raiseNetworkEvent(const std::string& type, const std::string& message)
{
    NetworkEvent event(type, message);
    raise(&event, true);
}

// ---- sending ---------------------------------------------------------------------------------

void LanNetworkManagerImp::send(const BitStream& message, bool reliable)
{
    const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    const enet_uint8 channel = reliable ? RELIABLE_CHANNEL : UPDATE_CHANNEL;
    const auto sendTo = [&](ENetHost* host, ENetPeer* peer) {
        ENetPacket* packet =
            enet_packet_create(message.GetData(), message.GetNumberOfBytesUsed(), flags);
        if (packet && enet_peer_send(peer, channel, packet) != 0)
            enet_packet_destroy(packet);
        // Out now: a result is often the last thing sent before the game moves on.
        enet_host_flush(host);
    };
    if (gameServer && player)
        sendTo(gameServer, player);
    if (gameClient && server && clientConnected)
        sendTo(gameClient, server);
}

void LanNetworkManagerImp::sendChat(const std::string& text)
{
    Log::info() << "Sending chat" << std::endl;
    send(NetworkMessageCodec::text(ID_CHAT, text), true);
}

void LanNetworkManagerImp::sendReady(bool ready)
{
    Log::info() << "Sending ready" << (ready ? 1 : 0) << std::endl;
    send(NetworkMessageCodec::ready(ready), true);
}

void LanNetworkManagerImp::sendStart(const std::string& levelName)
{
    Log::info() << "Sending start" << std::endl;
    send(NetworkMessageCodec::text(ID_START, levelName), true);
    beginGame();
}

void LanNetworkManagerImp::sendResult(const std::string& result)
{
    Log::info() << "Sending result" << std::endl;
    send(NetworkMessageCodec::text(ID_RESULT, result), true);
    endGame();
}

// ---- receiving -------------------------------------------------------------------------------

void LanNetworkManagerImp::receiveMessage(const unsigned char* data, std::size_t length)
{
    std::uint8_t id = 0;
    BitStream payload;
    if (!NetworkMessageCodec::split(data, length, id, payload))
        return;
    switch (id) {
    case ID_CHAT:
        raiseNetworkEvent(NetworkEvent::CHAT, NetworkMessageCodec::readText(payload));
        break;
    case ID_READY: {
        bool ready = false;
        if (phase != Phase::LOBBY || !NetworkMessageCodec::readReady(payload, ready))
            break;
        Log::info() << (ready ? "We got a ready event" : "We got a unready event") << std::endl;
        raiseNetworkEvent(ready ? NetworkEvent::READY : NetworkEvent::UNREADY, std::string());
        break;
    }
    case ID_START: {
        // Only the host starts a game, and only from the lobby.
        if (isHosting() || phase != Phase::LOBBY)
            break;
        const std::string level = NetworkMessageCodec::readText(payload);
        beginGame();
        raiseNetworkEvent(NetworkEvent::SERVER_STARTED, level);
        break;
    }
    case ID_RESULT: {
        if (phase == Phase::LOBBY)
            break;
        const std::string result = NetworkMessageCodec::readText(payload);
        endGame();
        raiseNetworkEvent(NetworkEvent::RESULT, result);
        break;
    }
    case ID_PLAYER_UPDATE:
        if (phase == Phase::PLAYING)
            receivePlayerUpdate(payload);
        break;
    case ID_LEVEL_BLOCK:
        if (phase != Phase::LOBBY)
            receiveBlock(payload);
        break;
    default:
        break;
    }
}

// ---- games and block transfer ----------------------------------------------------------------

void LanNetworkManagerImp::beginGame()
{
    endGame();
    phase = Phase::STARTING;
}

void LanNetworkManagerImp::endGame()
{
    detachFromLevel();
    if (sendingPlayerUpdates && frameListener)
        frameListener->removeHandler(&LanNetworkManagerImp::sendPlayerUpdate);
    sendingPlayerUpdates = false;
    frameCounter = 0;
    receivedBlocks.clear();
    loadedBlocks.clear();
    currentBlockName.clear();
    lastReceivedBlockName.clear();
    phase = Phase::LOBBY;
}

OgreLevel* LanNetworkManagerImp::currentLevel() const
{
    return dynamic_cast<OgreLevel*>(LevelContext::playedLevel());
}

void LanNetworkManagerImp::attachToLevel()
{
    OgreLevel* level = currentLevel();
    if (!level)
        return;
    detachFromLevel();
    attachedLevel = level;
    level->addEventListener(LevelEvent::BLOCK_CLOSED, this, &LanNetworkManagerImp::blockClosed);
    level->addEventListener(LevelEvent::BLOCK_LOADED, this, &LanNetworkManagerImp::blockLoaded);
    phase = Phase::PLAYING;
}

void LanNetworkManagerImp::detachFromLevel()
{
    // A level that is no longer the current one may be gone already.
    if (attachedLevel && attachedLevel == currentLevel())
        attachedLevel->removeEventListenersOf(this);
    attachedLevel = nullptr;
}

void LanNetworkManagerImp::sendBlock(LevelBlock* block)
{
    Log::info() << "Sending block" << std::endl;
    if (!block)
        return;
    const std::string name = block->getID();
    BitStream message;
    if (!NetworkMessageCodec::beginLevelBlock(name, message)) {
        Log::info() << "Block name too long to send: " << name << std::endl;
        return;
    }
    for (GameObject* object : block->getObjects())
        if (ReplicatingNetworkComponent* component = networkComponentOf(object))
            NetworkMessageCodec::appendObject(message, *component);
    send(message, true);
}

void LanNetworkManagerImp::blockClosed(Event* e)
{
    auto* event = dynamic_cast<LevelEvent*>(e);
    OgreLevel* level = currentLevel();
    if (!event || !event->getBlock() || !level)
        return;
    Log::info() << "Network got closed event" << std::endl;
    currentBlockName = level->getNextBlockID(event->getBlock()->getID(), false);
    Log::info() << "New currentBlock:" << currentBlockName << std::endl;
    checkSending();
    sendBlock(event->getBlock());
}

void LanNetworkManagerImp::blockLoaded(Event* e)
{
    auto* event = dynamic_cast<LevelEvent*>(e);
    if (!event || !event->getBlock())
        return;
    Log::info() << "Network got loaded event" << std::endl;
    const std::string name = event->getBlock()->getID();
    const auto received = receivedBlocks.find(name);
    if (received != receivedBlocks.end()) {
        Log::info() << "We already received this block -> deserialize" << std::endl;
        applyBlock(received->second);
    } else {
        Log::info() << "We havent't received this block yet -> add to loaded" << std::endl;
        if (std::find(loadedBlocks.begin(), loadedBlocks.end(), name) == loadedBlocks.end())
            loadedBlocks.push_back(name);
    }
}

void LanNetworkManagerImp::receivePlayerUpdate(BitStream& payload)
{
    OgreLevel* level = currentLevel();
    if (!level)
        return;
    GameObject* other = level->getOtherPlayer();
    ReplicatingNetworkComponent* component = networkComponentOf(other);
    LevelBlock* block = level->getLoadedBlock(currentBlockName);
    if (!component || !block || component->isIgnoringUpdates())
        return;
    component->deserialize(payload, block);
    // Where the other player is, each time it has come a good step further: enough to follow
    // it on the console without a line per update.
    const double x = other->getPosition().x;
    if (!otherReported || std::abs(x - reportedOtherX) >= REPORT_STEP) {
        Log::info() << "The other player is at x " << static_cast<long>(x) << std::endl;
        reportedOtherX = x;
        otherReported = true;
    }
}

void LanNetworkManagerImp::receiveBlock(BitStream& payload)
{
    std::string name;
    if (!NetworkMessageCodec::readName(payload, name))
        return;
    lastReceivedBlockName = name;
    Log::info() << "New lastReceivedBlock:" << name << std::endl;
    checkSending();
    if (std::find(loadedBlocks.begin(), loadedBlocks.end(), name) != loadedBlocks.end()) {
        Log::info() << "Received block already loaded -> deserialize" << std::endl;
        applyBlock(payload);
    } else {
        Log::info() << "Received block not loaded -> save" << name << std::endl;
        receivedBlocks[name] = payload;
    }
}

void LanNetworkManagerImp::checkSending()
{
    OgreLevel* level = currentLevel();
    GameObject* other = level ? level->getOtherPlayer() : nullptr;
    ReplicatingNetworkComponent* otherComponent = networkComponentOf(other);
    if (sendingPlayerUpdates) {
        Log::info() << "Stop sending player updates" << std::endl;
        sendingPlayerUpdates = false;
        frameListener->removeHandler(&LanNetworkManagerImp::sendPlayerUpdate);
        // The other player is somewhere this side cannot follow: park it out of sight.
        if (otherComponent) {
            otherComponent->setIgnoreUpdates(true);
            const DVector3 p = other->getPosition();
            other->changePosition(p.x, 10000, p.z);
        }
    } else if (level && !lastReceivedBlockName.empty() && !currentBlockName.empty() &&
               level->getNextBlockID(lastReceivedBlockName, false) == currentBlockName) {
        // The other side follows from the block after the one it closed last: when that is this
        // side's current block, both players are in the same part of the level.
        Log::info() << "Start sending player updates" << std::endl;
        otherReported = false;
        frameListener->addHandler(&LanNetworkManagerImp::sendPlayerUpdate);
        sendingPlayerUpdates = true;
        // Both sides are in step again: the other player's updates count again.
        if (otherComponent)
            otherComponent->setIgnoreUpdates(false);
    }
}

void LanNetworkManagerImp::sendPlayerUpdate()
{
    if (frameCounter > 2) {
        OgreLevel* level = currentLevel();
        if (ReplicatingNetworkComponent* component =
                networkComponentOf(level ? level->getActivePlayer() : nullptr))
            send(NetworkMessageCodec::playerUpdate(*component), false);
        frameCounter = 0;
    }
    ++frameCounter;
}

void LanNetworkManagerImp::applyBlock(BitStream stream)
{
    Log::info() << "Deserialize stream: " << static_cast<const void*>(&stream) << std::endl;
    OgreLevel* level = currentLevel();
    GameObjectCollection* collection = GameObjectCollection::getSingletonPtr();
    while (stream.GetNumberOfUnreadBits() >= 8) {
        std::string componentName;
        if (!NetworkMessageCodec::readName(stream, componentName))
            return;
        GameObject* object = collection ? collection->get(componentName) : nullptr;
        if (!object && level) {
            // Made on the other side since the block was built here (a spell's box).
            const std::string blockName = namePrefix(componentName, 1);
            const std::string content = namePart(namePrefix(componentName, 2));
            const std::string suffix = "network";
            std::string id = componentName;
            std::string owner;
            LevelBlock* block = level->getLoadedBlock(blockName);
            ObjectFactory* factory = ObjectFactory::getSingletonPtr();
            if (block && factory && factory->imp && id.size() > suffix.size() &&
                id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0) {
                id.erase(id.size() - suffix.size());
                if (ownerOf(id, content, owner))
                    object = factory->imp->getGameObject(content, owner);
                if (object) {
                    if (auto* placed = dynamic_cast<OgreLevelBlock*>(block))
                        OgreLevelBlock::attachObject(placed, object);
                    else
                        block->addObject(object);
                }
            }
        }
        ReplicatingNetworkComponent* component = networkComponentOf(object);
        if (!component) {
            // The record's layout gives its length: the rest of the block still applies.
            Log::info() << "Houston, we have a problem: " << componentName << std::endl;
            if (!ReplicatingNetworkComponent::skipState(stream))
                return;
            continue;
        }
        if (!component->deserialize(stream, nullptr))
            return;
    }
}

} // namespace Lumbra
