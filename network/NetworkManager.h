#pragma once
#include "core/EventDispatcher.h"

#include <OGRE/OgreSingleton.h>

#include <string>

namespace Lumbra {

class Level;

// The door to the other player. Its network events (lobby, chat, results) are raised on it.
// Without a connection every send does nothing; network play itself is not built yet, so
// nothing ever connects.
class NetworkManager : public EventDispatcher, public Ogre::Singleton<NetworkManager> {
public:
    NetworkManager() = default;
    virtual ~NetworkManager() = default;

    virtual bool isAvailable() const { return false; }
    virtual bool isConnected() const { return false; }

    virtual void startServer() {}
    virtual void searchServers() {}
    virtual void connectToServer(const std::string& address) { (void)address; }
    virtual void sendReady(bool ready) { (void)ready; }
    virtual void sendStart(const std::string& levelName) { (void)levelName; }
    virtual void sendResult(const std::string& result) { (void)result; }
    virtual void sendChat(const std::string& line) { (void)line; }
    virtual void attachToLevel(Level* level) { (void)level; }
};

} // namespace Lumbra
