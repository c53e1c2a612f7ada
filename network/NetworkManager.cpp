/*
 * Each public call tests the layer pointer and passes straight on to the layer, so without one a
 * command falls away and a question answers false. Events come back the other way: the constructor
 * subscribes forward to the layer, and forward raises each one on this object.
 */
#include "network/NetworkManager.h"

#include "core/Delegate.h"
#include "network/INetworkManagerImp.h"

template <>
Lumbra::NetworkManager* Ogre::Singleton<Lumbra::NetworkManager>::msSingleton = nullptr;

namespace Lumbra {

NetworkManager::NetworkManager(INetworkManagerImp* imp) : imp(imp)
{
    // The delegate holds this object's address, so the layer must not outlive it; the destructor
    // deletes the layer.
    if (imp)
        imp->addEventListenerForAll(
            Delegate::fromMethod<NetworkManager>(this, &NetworkManager::forward));
}

NetworkManager::~NetworkManager()
{
    delete imp;
}

void NetworkManager::forward(Event* e)
{
    raise(e, false);
}

bool NetworkManager::isAvailable() const
{
    // True as soon as a layer exists, connected or not.
    return imp != nullptr;
}

bool NetworkManager::isConnected() const
{
    return imp && imp->isConnected();
}

void NetworkManager::startServer()
{
    if (imp)
        imp->startServer();
}

void NetworkManager::searchServers()
{
    if (imp)
        imp->searchServers();
}

void NetworkManager::connectToServer(const std::string& address)
{
    if (imp)
        imp->connectToServer(address);
}

void NetworkManager::sendReady(bool ready)
{
    if (imp)
        imp->sendReady(ready);
}

void NetworkManager::sendStart(const std::string& levelName)
{
    if (imp)
        imp->sendStart(levelName);
}

void NetworkManager::sendResult(const std::string& result)
{
    if (imp)
        imp->sendResult(result);
}

void NetworkManager::sendChat(const std::string& line)
{
    if (imp)
        imp->sendChat(line);
}

void NetworkManager::attachToLevel()
{
    if (imp)
        imp->attachToLevel();
}

} // namespace Lumbra
