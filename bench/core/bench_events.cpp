// Cost of event delivery: one frame's heartbeat over many objects, and single raises.
// Prints "name: value unit" lines.

#include "core/ComponentFamily.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "core/GameObjectComponent.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::size_t allocations = 0;

} // namespace

// Counts heap allocations, to show which ones a heartbeat makes.
void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

// GCC cannot see that these pair with the operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using Clock = std::chrono::steady_clock;

// Raises the frame event on itself each tick, as the frame listener component does.
class HeartbeatComponent : public Lumbra::GameObjectComponent {
public:
    explicit HeartbeatComponent(std::string id) : GameObjectComponent(std::move(id)) {}
    void beforeOwnerChange() override {}
    void afterOwnerChange() override {}
    std::string getFamily() const override { return Lumbra::ComponentFamily::FRAME_UPDATE; }

    void tick(double timeSinceLastFrame)
    {
        raise(new Lumbra::FrameEvent(Lumbra::FrameEvent::NEW_FRAME, timeSinceLastFrame), true);
    }
};

// Stands for the physics, animation, movement and AI components listening on the owner.
class Sink {
public:
    void onFrame(Lumbra::Event* e)
    {
        total += static_cast<Lumbra::FrameEvent*>(e)->getTimeSinceLastFrame();
    }
    void onAny(Lumbra::Event*) { ++calls; }

    double total = 0.0;
    std::size_t calls = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

void heartbeat()
{
    constexpr int objectCount = 1000;
    constexpr int listenersPerObject = 5;
    constexpr int warmUpFrames = 50;
    constexpr int frames = 2000;

    std::vector<std::unique_ptr<Lumbra::GameObject>> objects;
    std::vector<HeartbeatComponent*> hearts;
    std::vector<Sink> sinks(objectCount * listenersPerObject);
    for (int i = 0; i < objectCount; ++i) {
        auto object = std::make_unique<Lumbra::GameObject>("obj_" + std::to_string(i));
        auto* heart = new HeartbeatComponent(object->getID() + "_frameListener");
        object->addGOC(heart);
        for (int l = 0; l < listenersPerObject; ++l) {
            Sink* sink = &sinks[i * listenersPerObject + l];
            object->addEventListener(Lumbra::FrameEvent::NEW_FRAME, sink, &Sink::onFrame);
        }
        hearts.push_back(heart);
        objects.push_back(std::move(object));
    }

    const double dt = 1.0 / 60.0;
    std::vector<double> times;
    times.reserve(frames);
    std::size_t allocationsInFrames = 0;
    for (int frame = 0; frame < warmUpFrames + frames; ++frame) {
        const std::size_t allocationsBefore = allocations;
        const auto start = Clock::now();
        for (HeartbeatComponent* heart : hearts) {
            heart->tick(dt);
        }
        const auto stop = Clock::now();
        if (frame >= warmUpFrames) {
            times.push_back(microseconds(stop - start));
            allocationsInFrames += allocations - allocationsBefore;
        }
    }

    std::printf("heartbeat_1000_objects_median: %.1f us\n", median(times));
    std::printf("heartbeat_1000_objects_min: %.1f us\n",
                *std::min_element(times.begin(), times.end()));
    // The event and its type text; delivery itself allocates nothing.
    std::printf("heartbeat_allocations_per_object: %.2f count\n",
                static_cast<double>(allocationsInFrames) / frames / objectCount);
    if (sinks.front().total <= 0.0) {
        std::printf("heartbeat_error: 1 count\n");
    }
}

void singleRaise(int listenerCount)
{
    constexpr int raisesPerBatch = 10000;
    constexpr int batches = 101;

    Lumbra::EventDispatcher dispatcher;
    std::vector<Sink> sinks(listenerCount);
    for (Sink& sink : sinks) {
        dispatcher.addEventListener(Lumbra::FrameEvent::NEW_FRAME, &sink, &Sink::onAny);
    }
    // This dispatcher leaves the event to its raiser, so one event serves every raise.
    Lumbra::FrameEvent event(Lumbra::FrameEvent::NEW_FRAME, 1.0 / 60.0);

    std::vector<double> perRaise;
    for (int batch = 0; batch < batches + 1; ++batch) {
        const auto start = Clock::now();
        for (int i = 0; i < raisesPerBatch; ++i) {
            dispatcher.raise(&event, true);
        }
        const auto stop = Clock::now();
        if (batch > 0) { // the first one warms up
            perRaise.push_back(microseconds(stop - start) * 1000.0 / raisesPerBatch);
        }
    }
    std::printf("raise_%d_listener%s: %.1f ns\n", listenerCount, listenerCount == 1 ? "" : "s",
                median(perRaise));
}

} // namespace

int main()
{
    heartbeat();
    for (int listenerCount : {1, 10, 100}) {
        singleRaise(listenerCount);
    }
    return 0;
}
