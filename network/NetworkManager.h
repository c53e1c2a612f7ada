#pragma once
#include "core/EventDispatcher.h"

#include <OGRE/OgreSingleton.h>

#include <string>

namespace Lumbra {

class Event;
class INetworkManagerImp;

// The door to the other player. It owns the network layer and raises again, on itself, every
// event the layer raises, so listeners may subscribe on either. Without a layer every send
// does nothing and nothing ever connects.
class NetworkManager : public EventDispatcher, public Ogre::Singleton<NetworkManager> {
public:
    explicit NetworkManager(INetworkManagerImp* imp = nullptr);
    virtual ~NetworkManager();

    INetworkManagerImp* getImp() const { return imp; }

    virtual bool isAvailable() const;
    virtual bool isConnected() const;

    virtual void startServer();
    virtual void searchServers();
    virtual void connectToServer(const std::string& address);
    virtual void sendReady(bool ready);
    virtual void sendStart(const std::string& levelName);
    virtual void sendResult(const std::string& result);
    virtual void sendChat(const std::string& line);
    // Follows the block events of the level recorded as the current one.
    virtual void attachToLevel();

private:
    void forward(Event* e);

    INetworkManagerImp* imp;
};

} // namespace Lumbra
