#include "network/NetworkFrameListener.h"

#include "network/LanNetworkManagerImp.h"

#include <algorithm>

namespace Lumbra {

NetworkFrameListener::NetworkFrameListener(LanNetworkManagerImp& imp) : imp(imp) {}

NetworkFrameListener::~NetworkFrameListener() = default;

void NetworkFrameListener::addHandler(Handler handler)
{
    if (!hasHandler(handler))
        handlers.push_back(handler);
}

void NetworkFrameListener::removeHandler(Handler handler)
{
    handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
}

bool NetworkFrameListener::hasHandler(Handler handler) const
{
    return std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
}

void NetworkFrameListener::runHandlers()
{
    const std::vector<Handler> snapshot = handlers;
    for (Handler handler : snapshot)
        if (hasHandler(handler))
            (imp.*handler)();
}

bool NetworkFrameListener::frameEnded(const Ogre::FrameEvent&)
{
    runHandlers();
    return true;
}

} // namespace Lumbra
