#pragma once

#include "network/BitStream.h"
#include "network/INetworkManagerImp.h"
#include "network/NetworkMessageCodec.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace Lumbra {

class Event;
class OgreLevel;
class NetworkFrameListener;

// The network layer of two-player play, over ENet, with discovery over plain UDP broadcast.
// The host listens for one player; the joiner finds hosts with a ping and connects. Messages are
// an id byte and a payload; everything received is checked before it is used.
class LanNetworkManagerImp : public INetworkManagerImp {
public:
    static constexpr std::uint16_t GAME_SERVER_PORT = 37326;
    static constexpr std::uint16_t GAME_CLIENT_PORT = 37327;
    static constexpr std::uint16_t DISCOVERY_SERVER_PORT = 37328;
    static constexpr std::uint16_t DISCOVERY_CLIENT_PORT = 37329;

    using MessageId = NetworkMessageCodec::MessageId;
    static constexpr MessageId ID_CHAT = NetworkMessageCodec::ID_CHAT;
    static constexpr MessageId ID_PLAYER_UPDATE = NetworkMessageCodec::ID_PLAYER_UPDATE;
    static constexpr MessageId ID_LEVEL_BLOCK = NetworkMessageCodec::ID_LEVEL_BLOCK;
    static constexpr MessageId ID_READY = NetworkMessageCodec::ID_READY;
    static constexpr MessageId ID_START = NetworkMessageCodec::ID_START;
    static constexpr MessageId ID_RESULT = NetworkMessageCodec::ID_RESULT;

    // Where a game stands; messages that make no sense in a phase are dropped.
    enum class Phase { LOBBY, STARTING, PLAYING };

    LanNetworkManagerImp();
    ~LanNetworkManagerImp() override;

    void startServer() override;
    void searchServers() override;
    void connectToServer(const std::string& address) override;
    void sendChat(const std::string& text) override;
    void sendBlock(LevelBlock* block) override;
    void sendReady(bool ready) override;
    void sendStart(const std::string& levelName) override;
    void sendResult(const std::string& result) override;
    void attachToLevel() override;
    bool isConnected() const override;

    // One received message (id byte, then payload) from the other player.
    void receiveMessage(const unsigned char* data, std::size_t length);
    // What the frame listener does at frame end.
    void processFrame();

    NetworkFrameListener* getFrameListener() const { return frameListener; }
    Phase getPhase() const { return phase; }
    bool isHosting() const { return gameServer != nullptr; }
    bool isDiscoverable() const { return discoverySocket >= 0; }
    bool isSendingPlayerUpdates() const { return sendingPlayerUpdates; }
    // Everything this side's game connection has put on the wire, with the transport's own
    // headers, acknowledgements and pings.
    std::uint64_t getBytesSent() const;
    const std::string& getCurrentBlockName() const { return currentBlockName; }
    const std::string& getLastReceivedBlockName() const { return lastReceivedBlockName; }
    const std::map<std::string, BitStream>& getReceivedBlocks() const { return receivedBlocks; }
    const std::vector<std::string>& getLoadedBlocks() const { return loadedBlocks; }
    // The address searches ping: the setting NETWORK_BROADCAST_ADDRESS, else this machine's
    // local network broadcast address, else 255.255.255.255.
    static std::string broadcastAddress();

private:
    friend class NetworkFrameListener;

    void handleBroadcastServer();
    void handleGameServer();
    void handleSearch();
    void handleGameClient();
    void sendPlayerUpdate();

    void openDiscovery();
    void closeDiscovery();
    void closeSearch();
    void destroyClient();
    // Player updates go unreliable; everything else reliable.
    void send(const BitStream& message, bool reliable);
    void raiseNetworkEvent(const std::string& type, const std::string& message);

    void beginGame();
    void endGame();
    void detachFromLevel();
    OgreLevel* currentLevel() const;
    void blockClosed(Event* e);
    void blockLoaded(Event* e);
    void receivePlayerUpdate(BitStream& payload);
    void receiveBlock(BitStream& payload);
    void checkSending();
    void applyBlock(BitStream stream);

    _ENetHost* gameServer = nullptr;
    _ENetHost* gameClient = nullptr;
    _ENetPeer* player = nullptr; // the host's one joiner
    _ENetPeer* server = nullptr; // the joiner's host
    bool clientConnected = false;
    std::string serverAddress;
    std::string playerAddress;
    std::string pendingFailure; // a connect that failed before it began, told at frame end
    bool failurePending = false;
    int discoverySocket = -1;
    int searchSocket = -1;
    NetworkFrameListener* frameListener = nullptr;

    Phase phase = Phase::LOBBY;
    OgreLevel* attachedLevel = nullptr;
    std::map<std::string, BitStream> receivedBlocks; // kept with the read position after the name
    std::vector<std::string> loadedBlocks;
    std::string currentBlockName;
    std::string lastReceivedBlockName;
    bool sendingPlayerUpdates = false;
    int frameCounter = 0;
    static constexpr double REPORT_STEP = 200.0;
    bool otherReported = false;
    double reportedOtherX = 0.0;
};

} // namespace Lumbra
