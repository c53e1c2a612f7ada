#pragma once

#include <OGRE/OgreFrameListener.h>

#include <functional>
#include <vector>

namespace Lumbra {

// Runs the network layer's per-frame handlers at frame end, in the order they were added, so
// every network event reaches the game on the main thread between frames. Each piece of the layer
// owns its handlers and lists one while that work goes on; a handler is known by its address.
class NetworkFrameListener : public Ogre::FrameListener {
public:
    using Handler = std::function<void()>;

    NetworkFrameListener() = default;
    ~NetworkFrameListener() override;
    NetworkFrameListener(const NetworkFrameListener&) = delete;
    NetworkFrameListener& operator=(const NetworkFrameListener&) = delete;

    // A handler is listed once; adding it again keeps its place. It must stay where it is until
    // it is removed.
    void addHandler(const Handler& handler);
    void removeHandler(const Handler& handler);
    bool hasHandler(const Handler& handler) const;
    // A handler removed by an earlier one in the same run is not called any more.
    void runHandlers();

    bool frameEnded(const Ogre::FrameEvent& event) override;

private:
    std::vector<const Handler*> handlers;
};

} // namespace Lumbra
