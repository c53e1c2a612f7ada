/*
 * Keeps pointers to handlers owned elsewhere and calls them at frame end or through runHandlers.
 * Identity is the address, so a copy of a handler counts as another one.
 */
#include "network/NetworkFrameListener.h"

#include <algorithm>

namespace Lumbra {

NetworkFrameListener::~NetworkFrameListener() = default;

void NetworkFrameListener::addHandler(const Handler& handler)
{
    if (!hasHandler(handler))
        handlers.push_back(&handler);
}

void NetworkFrameListener::removeHandler(const Handler& handler)
{
    handlers.erase(std::remove(handlers.begin(), handlers.end(), &handler), handlers.end());
}

bool NetworkFrameListener::hasHandler(const Handler& handler) const
{
    return std::find(handlers.begin(), handlers.end(), &handler) != handlers.end();
}

void NetworkFrameListener::runHandlers()
{
    // Handlers may add or remove entries while running, which would invalidate a loop over the
    // live list; one added now waits for the next run.
    const std::vector<const Handler*> snapshot = handlers;
    for (const Handler* handler : snapshot)
        if (std::find(handlers.begin(), handlers.end(), handler) != handlers.end())
            (*handler)();
}

bool NetworkFrameListener::frameEnded(const Ogre::FrameEvent&)
{
    runHandlers();
    // Returning false would make Ogre leave its rendering loop.
    return true;
}

} // namespace Lumbra
