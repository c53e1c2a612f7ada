/*
 * Calls a set of the network manager's member functions at each frame end, in the order they were
 * added; adding one twice has no further effect.
 */
#include "network/RaknetFrameListener.h"

#include "network/RakNetNetworkManagerImp.h"

#include <algorithm>

namespace Lumbra {

RaknetFrameListener::RaknetFrameListener(RakNetNetworkManagerImp& imp) : imp(imp) {}

RaknetFrameListener::~RaknetFrameListener() = default;

void RaknetFrameListener::addHandler(Handler handler)
{
    if (!hasHandler(handler))
        handlers.push_back(handler);
}

void RaknetFrameListener::removeHandler(Handler handler)
{
    handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
}

bool RaknetFrameListener::hasHandler(Handler handler) const
{
    return std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
}

void RaknetFrameListener::runHandlers()
{
    // A handler may add or remove handlers, so a copy is walked; one removed meanwhile is skipped,
    // one added waits a frame.
    const std::vector<Handler> snapshot = handlers;
    for (Handler handler : snapshot)
        if (hasHandler(handler))
            (imp.*handler)();
}

bool RaknetFrameListener::frameEnded(const Ogre::FrameEvent&)
{
    runHandlers();
    return true;
}

} // namespace Lumbra
