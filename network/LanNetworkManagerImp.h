#pragma once

#include "network/BitStream.h"
#include "network/INetworkManagerImp.h"
#include "network/LanDiscovery.h"
#include "network/NetworkFrameListener.h"
#include "network/NetworkMessageCodec.h"
#include "network/NetworkReplicator.h"
#include "network/NetworkSession.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Lumbra {

// The network layer of two-player play, over ENet, with discovery over plain UDP broadcast.
// The host listens for one player; the joiner finds hosts with a ping and connects. Messages are
// an id byte and a payload; everything received is checked before it is used. This class holds
// the lobby's rules and raises the network events; the pieces it is made of find hosts
// (LanDiscovery), keep the connection (NetworkSession), lay out the messages (NetworkMessageCodec)
// and keep the shared game in step (NetworkReplicator).
class LanNetworkManagerImp : public INetworkManagerImp, private NetworkSession::Listener {
public:
    static constexpr std::uint16_t GAME_SERVER_PORT = NetworkSession::GAME_SERVER_PORT;
    static constexpr std::uint16_t GAME_CLIENT_PORT = NetworkSession::GAME_CLIENT_PORT;
    static constexpr std::uint16_t DISCOVERY_SERVER_PORT = LanDiscovery::DISCOVERY_SERVER_PORT;
    static constexpr std::uint16_t DISCOVERY_CLIENT_PORT = LanDiscovery::DISCOVERY_CLIENT_PORT;

    using MessageId = NetworkMessageCodec::MessageId;
    static constexpr MessageId ID_CHAT = NetworkMessageCodec::ID_CHAT;
    static constexpr MessageId ID_PLAYER_UPDATE = NetworkMessageCodec::ID_PLAYER_UPDATE;
    static constexpr MessageId ID_LEVEL_BLOCK = NetworkMessageCodec::ID_LEVEL_BLOCK;
    static constexpr MessageId ID_READY = NetworkMessageCodec::ID_READY;
    static constexpr MessageId ID_START = NetworkMessageCodec::ID_START;
    static constexpr MessageId ID_RESULT = NetworkMessageCodec::ID_RESULT;

    using Phase = NetworkReplicator::Phase;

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

    NetworkFrameListener* getFrameListener() const { return frameListener.get(); }
    Phase getPhase() const { return replicator.getPhase(); }
    bool isHosting() const { return session.isHosting(); }
    bool isDiscoverable() const { return discovery.isAnswering(); }
    bool isSendingPlayerUpdates() const { return replicator.isSendingPlayerUpdates(); }
    // Everything this side's game connection has put on the wire, with the transport's own
    // headers, acknowledgements and pings.
    std::uint64_t getBytesSent() const { return session.getBytesSent(); }
    const std::string& getCurrentBlockName() const { return replicator.getCurrentBlockName(); }
    const std::string& getLastReceivedBlockName() const
    {
        return replicator.getLastReceivedBlockName();
    }
    const std::map<std::string, BitStream>& getReceivedBlocks() const
    {
        return replicator.getReceivedBlocks();
    }
    const std::vector<std::string>& getLoadedBlocks() const { return replicator.getLoadedBlocks(); }
    // The address searches ping: the setting NETWORK_BROADCAST_ADDRESS, else this machine's
    // local network broadcast address, else 255.255.255.255.
    static std::string broadcastAddress() { return LanDiscovery::broadcastAddress(); }

private:
    void playerJoined(const std::string& address) override;
    void playerLeft(const std::string& address) override;
    void connected(const std::string& address) override;
    void connectFailed(const std::string& address) override;
    void disconnected(const std::string& address) override;
    void received(const unsigned char* data, std::size_t length) override;

    void raiseNetworkEvent(const std::string& type, const std::string& message);

    // First made and last gone: the session, discovery and replicator list their frame-end work
    // on it.
    std::unique_ptr<NetworkFrameListener> frameListener;
    NetworkSession session;
    LanDiscovery discovery;
    NetworkReplicator replicator;
};

} // namespace Lumbra
