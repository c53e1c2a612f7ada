// Cost of one frame's heartbeat through Ogre's frame listeners: objects each with
// a frame-update component and listeners on the object, fed by Root's frame start.
#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "script/OgreFrameUpdateComponent.h"

#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreRoot.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Listener {
    double total = 0;
    void onFrame(Lumbra::Event* e)
    {
        total += static_cast<Lumbra::FrameEvent*>(e)->getTimeSinceLastFrame();
    }
};

// frames must be at least 1. nth_element puts the middle sample in place without a full sort; for
// 1000 samples that is index 500, the upper of the two middle ones.
double medianMicroseconds(Ogre::Root& root, int frames)
{
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(frames));
    Ogre::FrameEvent evt;
    evt.timeSinceLastEvent = evt.timeSinceLastFrame = 1.0f / 60.0f;
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        // Calls the registered listeners directly, without rendering, so a sample holds little but
        // event delivery.
        root._fireFrameStarted(evt);
        auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::nth_element(samples.begin(), samples.begin() + frames / 2, samples.end());
    return samples[static_cast<size_t>(frames / 2)];
}

} // namespace

int main()
{
    // Made before Root, which would otherwise create a log manager of its own; the last argument
    // of createLog() keeps the log from being written to a file.
    auto log = std::make_unique<Ogre::LogManager>();
    log->createLog("bench.log", true, false, true);
    auto root = std::make_unique<Ogre::Root>("", "", "");

    for (int count : {1, 100, 1000}) {
        std::vector<std::unique_ptr<Lumbra::GameObject>> objects;
        // Sized before any address is taken: the objects are given pointers to the elements, which
        // growth would move. Object 2 uses elements 10 to 14.
        std::vector<Listener> listeners(static_cast<size_t>(count) * 5);
        for (int i = 0; i < count; ++i) {
            auto o = std::make_unique<Lumbra::GameObject>("object_" + std::to_string(i));
            o->addGOC(new Lumbra::OgreFrameUpdateComponent(o->getID() + "_frameListener"));
            for (int k = 0; k < 5; ++k)
                o->addEventListener(Lumbra::FrameEvent::NEW_FRAME,
                                    &listeners[static_cast<size_t>(i * 5 + k)], &Listener::onFrame);
            objects.push_back(std::move(o));
        }
        medianMicroseconds(*root, 50); // warm-up
        std::printf("heartbeat_ogre_%d_objects_5_listeners_median: %.1f us\n", count,
                    medianMicroseconds(*root, 1000));
    }
    // Root still logs while it shuts down, so the log manager must outlive it.
    root.reset();
    log.reset();
    return 0;
}
