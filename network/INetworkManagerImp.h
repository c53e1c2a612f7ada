#pragma once

#include "core/EventDispatcher.h"

#include <string>

namespace Lumbra {

class LevelBlock;

// What the network manager asks of a network layer. Every network event (lobby, chat, results,
// connection changes) is raised on the layer itself, on the main thread.
class INetworkManagerImp : public EventDispatcher {
public:
    virtual ~INetworkManagerImp() = default;

    // Host: become discoverable and accept one player.
    virtual void startServer() = 0;
    // Joiner: ask the local network for hosts; each answer raises NEW_SERVER.
    virtual void searchServers() = 0;
    // Joiner: returns at once; PLAYER_JOINED or CONNECTION_FAILED follows at a later frame end.
    virtual void connectToServer(const std::string& address) = 0;
    virtual void sendChat(const std::string& text) = 0;
    virtual void sendBlock(LevelBlock* block) = 0;
    virtual void sendReady(bool ready) = 0;
    virtual void sendStart(const std::string& levelName) = 0;
    virtual void sendResult(const std::string& result) = 0;
    // Follows the block events of the current level for the rest of the game.
    virtual void attachToLevel() = 0;

    virtual bool isConnected() const = 0;
};

} // namespace Lumbra
