// bench_presentation [FRAMES]: what sound and particle effects cost.
// - The mixer's CPU time per second of audio with 0 and 16 sounds playing at once (the game's
//   generated sounds, looped), mixed as fast as SDL's disk driver lets it into /dev/null.
// - Frame time with 0, 10 and 50 pickup sparkles on screen, seen from the game's camera in a
//   1024x768 window (a frame is Ogre's renderOneFrame, particles updated in it).

#include "base/HostSystem.h"

#include "tests/support/Percentile.h"
#include "tests/support/RenderStage.h"

#include "presentation/OgreParticleComponent.h"
#include "presentation/ParticleEmitter.h"
#include "presentation/SoundManager.h"

#include <OGRE/OgreException.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using LumbraTest::percentile;

// Simulated time given to every rendered frame. The measured times come from a real clock, so this
// only sets how far the particles move on per frame.
constexpr double kStep = 1.0 / 60.0;

// Atomic because SDL's audio thread adds to it while the main thread reads it. It is not reset
// between rounds; measureMixing works with differences.
std::atomic<long long> mixedBytes{0};

// SDL_mixer calls this with each finished chunk of output. Only the length matters, and the
// samples are left as they are.
void countMixed(void*, Uint8*, int bytes)
{
    mixedBytes += bytes;
}

// CPU time of the whole process, in seconds. It includes the mixer's thread, while a sleeping main
// thread adds next to nothing, so a difference over a sleep is the cost of mixing.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// SDL reads the driver variables when its audio starts, so they are set before the first
// SoundManager exists. The round with 0 sounds gives the mixer's base cost, against which the
// round with 16 can be read.
void measureMixing()
{
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1); // mix as fast as the machine can
    // The loop below indexes this list directly, so it needs at least as many names as the largest
    // round plays, now 16.
    const std::vector<std::string> names = {"Boing",   "Woosh",          "Footstep2", "Background1",
                                            "HitHard", "Hurt",           "Dead",      "Spell",
                                            "Pop",     "CreatePlatform", "Force",     "TheForce",
                                            "Mana",    "Health2",        "Error",     "Spawn"};
    for (const int playing : {0, 16}) {
        Lumbra::SoundManager sounds;
        for (int i = 0; i < playing; ++i) {
            const std::string& name = names[std::size_t(i)];
            sounds.addSound(name, std::string(TARVOK_SOUND_DIR) + "/" + name + ".wav", true);
            sounds.playSound(name);
        }
        Mix_SetPostMix(countMixed, nullptr);
        // Lets the start of playback pass before the measured window opens.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long long bytesBefore = mixedBytes;
        const double cpuBefore = cpuSeconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const double cpu = cpuSeconds() - cpuBefore;
        // 44100 frames a second at 4 bytes each (two 16-bit channels) make 176400 bytes per second
        // of audio. If 17640000 bytes were mixed, that is 100 s of audio, and 0.5 s of CPU time
        // gives 5 ms per audio second.
        const double audioSeconds = double(mixedBytes - bytesBefore) / (44100.0 * 4.0);
        Mix_SetPostMix(nullptr, nullptr);
        // If nothing was mixed, -1 is printed instead of dividing by zero.
        std::printf("sound_mix_%d_sounds: %.3f ms per audio second\n", playing,
                    audioSeconds > 0 ? 1000.0 * cpu / audioSeconds : -1.0);
        std::fflush(stdout);
    }
}

void measureParticles(LumbraTest::RenderStage& stage, int effects, int frames)
{
    Ogre::SceneNode* block = stage.getSceneManager()->getRootSceneNode()->createChildSceneNode();
    std::vector<std::unique_ptr<Lumbra::ParticleEmitter>> emitters;
    // Spread across the view in rows, as pickups along a level would be.
    for (int i = 0; i < effects; ++i) {
        emitters.push_back(
            std::make_unique<Lumbra::ParticleEmitter>("sparkle" + std::to_string(i)));
        Lumbra::ParticleEmitter* e = emitters.back().get();
        // Ten columns 120 units apart, rows 80 apart; i / 10 is an integer division. Effect 23 is
        // in column 3 of row 2, at x = -180 and y = 110.
        e->changePosition(-600.0 + 1200.0 * ((i % 10) + 0.5) / 10.0, -50.0 + 80.0 * (i / 10), 0.0);
        e->addType("sparkle", "Tarvok/PickupSparkle", 0, 0, 0, true, -1);
        e->getParticleComponent()->attachToNode(block);
    }
    // Until the effects are as full as they get.
    for (int frame = 0; frame < 180; ++frame)
        stage.renderFrame(kStep);
    using Clock = std::chrono::steady_clock;
    // The 180 frames above, three simulated seconds, stay out of the samples.
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        const Clock::time_point start = Clock::now();
        stage.renderFrame(kStep);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("particles_frame_%d_effects_median: %.2f ms\n", effects, percentile(times, 0.5));
    std::printf("particles_frame_%d_effects_p95: %.2f ms\n", effects, percentile(times, 0.95));
    std::fflush(stdout);
    // The emitters go before the node they are attached to, so none is left holding a destroyed
    // node.
    emitters.clear();
    stage.getSceneManager()->destroySceneNode(block);
}

} // namespace

int main(int argc, char** argv)
{
    Lumbra::HostSystem::keepFreedMemory();
    // Text that is no number gives 0 from atoi and is raised to 1, so there is at least one sample
    // to take percentiles of.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    measureMixing();
    if (!LumbraTest::RenderStage::haveDisplay()) {
        std::cout << "bench_presentation: no X display (DISPLAY is not set); particles skipped"
                  << std::endl;
        return 0;
    }
    try {
        LumbraTest::RenderStage::Settings settings;
        settings.width = 1024;
        settings.height = 768;
        LumbraTest::RenderStage stage(settings);
        stage.aimGameCamera(0.0);
        try {
            for (const int effects : {0, 10, 50})
                measureParticles(stage, effects, frames);
        } catch (const Ogre::Exception& e) {
            // The stage is destroyed on the way to the outer catch, so the text is copied while
            // Ogre is still loaded.
            throw std::runtime_error(e.getFullDescription());
        }
    } catch (const std::exception& e) {
        std::cerr << "bench_presentation: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
