#pragma once

#include <OGRE/OgreFrameListener.h>

#include <vector>

namespace Lumbra {

class LanNetworkManagerImp;

// Runs the network layer's per-frame handlers at frame end, in the order they were added, so
// every network event reaches the game on the main thread between frames.
class NetworkFrameListener : public Ogre::FrameListener {
public:
    using Handler = void (LanNetworkManagerImp::*)();

    explicit NetworkFrameListener(LanNetworkManagerImp& imp);
    ~NetworkFrameListener() override;

    // A handler is listed once; adding it again keeps its place.
    void addHandler(Handler handler);
    void removeHandler(Handler handler);
    bool hasHandler(Handler handler) const;
    // A handler removed by an earlier one in the same run is not called any more.
    void runHandlers();

    bool frameEnded(const Ogre::FrameEvent& event) override;

private:
    LanNetworkManagerImp& imp;
    std::vector<Handler> handlers;
};

} // namespace Lumbra
