// bench_render [FRAMES]: frame time of a level piece with 1, 10 and 40 walking characters
// (CharacterAnimationComponent, one NEW_FRAME each per frame) on a ground strip, seen from the
// game's camera in a 1024x768 window. A frame is the events plus Ogre's renderOneFrame.

#include "base/HostSystem.h"

#include "tests/support/Percentile.h"
#include "tests/support/RenderStage.h"
#include "tests/support/ShowcaseScene.h"

#include "core/GameObject.h"
#include "core/MovementEvent.h"

#include <OGRE/OgreException.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using LumbraTest::percentile;

constexpr double kStep = 1.0 / 60.0;
constexpr int kWarmUpFrames = 30;

void measure(LumbraTest::RenderStage& stage, int characters, int frames)
{
    LumbraTest::ShowcaseScene scene(stage.getSceneManager(), -100.0);
    // A crowd in rows across the view, every other one walking left.
    for (int i = 0; i < characters; ++i) {
        const double x = -500.0 + 1000.0 * ((i % 10) + 0.5) / 10.0;
        const double z = 250.0 - 150.0 * (i / 10);
        Lumbra::GameObject* character = scene.addCharacter(
            "walker" + std::to_string(i), i % 2 == 0 ? "player.mesh" : "enemy.mesh", x, z);
        character->raise(new Lumbra::MovementEvent(i % 2 == 0 ? Lumbra::MovementEvent::WALK_RIGHT
                                                              : Lumbra::MovementEvent::WALK_LEFT),
                         true);
    }

    using Clock = std::chrono::steady_clock;
    const auto msSince = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> frameTimes;
    std::vector<double> eventTimes; // the components' share of the frame
    frameTimes.reserve(std::size_t(frames));
    eventTimes.reserve(std::size_t(frames));
    for (int frame = -kWarmUpFrames; frame < frames; ++frame) {
        const Clock::time_point start = Clock::now();
        scene.advance(kStep);
        const double events = msSince(start);
        stage.renderFrame(kStep);
        const double total = msSince(start);
        if (frame >= 0) {
            frameTimes.push_back(total);
            eventTimes.push_back(events);
        }
    }

    const std::string count = std::to_string(characters) + "_characters";
    std::printf("render_frame_%s_median: %.2f ms\n", count.c_str(), percentile(frameTimes, 0.5));
    std::printf("render_frame_%s_p95: %.2f ms\n", count.c_str(), percentile(frameTimes, 0.95));
    std::printf("animation_events_%s_median: %.3f ms\n", count.c_str(),
                percentile(eventTimes, 0.5));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // The game's own memory setting, so the figures are the game's.
    Lumbra::HostSystem::keepFreedMemory();
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    if (!LumbraTest::RenderStage::haveDisplay()) {
        std::cout << "bench_render: no X display (DISPLAY is not set); skipped" << std::endl;
        return 0;
    }
    try {
        LumbraTest::RenderStage::Settings settings;
        settings.width = 1024;
        settings.height = 768;
        LumbraTest::RenderStage stage(settings);
        try {
            for (const int characters : {1, 10, 40}) {
                measure(stage, characters, frames);
            }
        } catch (const Ogre::Exception& e) {
            throw std::runtime_error(e.getFullDescription()); // while Ogre's plug-ins are loaded
        }
    } catch (const std::exception& e) {
        std::cerr << "bench_render: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
