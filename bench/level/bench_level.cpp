// Playing and streaming cost: the game's first level run through by a scripted player that holds
// the walking key and jumps when held back, every frame drawn. Prints the median frame, the
// worst frame in which a block loaded and their ratio, the time of one loadBlock, the process's
// memory after each block is unloaded, and each frame split into logic (the frame listeners),
// physics and rendering (median, 95th percentile, worst).
//
//   bench_level [LEVEL] [SHOT_DIR]   (default level1; with SHOT_DIR, a screenshot every 2 s of
//                                     play, one at each block load, close and the finish, and
//                                     two at each enemy's death: as it dies and as it lies)
//
// Goals: the worst loading frame at most twice the median frame; memory flat from block to
// block; logic plus physics at most 3 ms per frame.
// Run under an X server (xvfb-run -a -s "-screen 0 1280x1024x24").
#include "core/GameObject.h"
#include "tests/support/ScriptedPlayer.h"
#include "core/Character.h"
#include "level/LevelBlock.h"
#include "level/OgreLevel.h"
#include "tests/support/LevelRun.h"
#include "tests/support/PngFile.h"

#include <OGRE/OgreImage.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

double median(const std::vector<double>& values)
{
    return percentile(values, 0.5);
}

void printSpread(const char* name, const std::vector<double>& values)
{
    std::printf("%s_median: %.2f ms\n", name, percentile(values, 0.5));
    std::printf("%s_p95: %.2f ms\n", name, percentile(values, 0.95));
    std::printf("%s_worst: %.2f ms\n", name, percentile(values, 1.0));
}

// The level's lines go to a file: they would drown the figures.
struct QuietStdout {
    QuietStdout() : saved(std::cout.rdbuf(log.rdbuf())) {}
    ~QuietStdout() { std::cout.rdbuf(saved); }
    std::ofstream log{"bench_level.log"};
    std::streambuf* saved;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string levelName = argc > 1 ? argv[1] : "level1";
    const std::string shotDir = argc > 2 ? argv[2] : "";
    const double dt = 1.0 / 60.0;

    std::vector<double> frames;
    std::vector<double> loadingFrames;
    std::vector<double> rssAfterUnload;
    std::vector<double> loadBlockTimes;
    std::vector<double> logic, physics, rendering, logicAndPhysics;
    int shots = 0;
    double won = -1.0;
    {
        QuietStdout quiet;
        LumbraTest::LevelRun::Settings settings;
        settings.level = levelName;
        settings.width = 1024;
        settings.height = 768;
        LumbraTest::LevelRun run(settings);

        bool loaded = false;
        bool unloaded = false;
        std::string reason;
        run.onEvent = [&](const std::string& line) {
            if (line.rfind("BLOCK_LOADED", 0) == 0)
                loaded = true;
            if (line.rfind("BLOCK_BEFORE_UNLOAD", 0) == 0)
                unloaded = true;
            if (line == "ON_WON")
                run.getScriptedPlayer()->setWalking(false);
            if (reason.empty())
                reason = line;
        };
        const int frameLimit = 60 * 60 * 4;
        double playTime = 0.0;
        double nextShot = 0.0;
        double fallenShotAt = -1.0;
        std::set<std::string> dead;
        for (int frame = 0; frame < frameLimit; ++frame) {
            const Clock::time_point start = Clock::now();
            loaded = false;
            reason.clear();
            const bool fallShot = fallenShotAt >= 0.0 && playTime >= fallenShotAt;
            const bool shoot = !shotDir.empty() && (playTime >= nextShot || fallShot);
            if (shoot && !fallShot)
                nextShot += 2.0;
            if (fallShot)
                fallenShotAt = -1.0;
            LumbraTest::LevelRun::FrameTimes split;
            if (shoot) {
                char name[64];
                std::snprintf(name, sizeof name, "/level-%03d.png", shots++);
                LumbraTest::PngFile::write(shotDir + name, run.capture(dt));
            } else {
                split = run.timedFrame(dt);
            }
            const double ms = millisecondsSince(start);
            if (!shoot && frame > 0 && won < 0.0) {
                logic.push_back(split.logic);
                physics.push_back(split.physics);
                rendering.push_back(split.rendering);
                logicAndPhysics.push_back(split.logic + split.physics);
            }
            playTime += dt;
            if (frame > 0) // the first frame compiles what the start put up
                (loaded ? loadingFrames : frames).push_back(ms);
            if (unloaded) {
                unloaded = false;
                rssAfterUnload.push_back(residentMegabytes());
            }
            // An enemy that just died: shown at once and again once its body lies still.
            for (Lumbra::LevelBlock* block : run.getLevel()->getLoadedBlocks())
                for (Lumbra::GameObject* o : block->getObjects()) {
                    auto* character = dynamic_cast<Lumbra::Character*>(o);
                    if (character && character->isDead() && dead.insert(o->getID()).second) {
                        reason = "DEATH " + o->getID();
                        fallenShotAt = playTime + 1.5;
                    }
                }
            if (!reason.empty() && !shotDir.empty())
                nextShot = playTime; // the next frame shows what just happened
            if (reason == "ON_WON")
                won = playTime;
            if (won >= 0.0 && playTime > won + 3.0)
                break;
        }
        run.endLevel();

        // loadBlock alone, with everything it needs seen once already: blocks loaded one after
        // another into a second run of the same level, closed and unloaded as in play.
        Lumbra::OgreLevel* level = Lumbra::OgreLevel::build(levelName, "timing");
        if (level) {
            level->setLoadMode(Lumbra::Level::LEFT_TO_RIGHT);
            level->setPlayerObject2(nullptr);
            level->setActivePlayer(level->getPlayerObject1());
            level->setUpScene(run.getStage().getSceneManager(), run.getPhysicsScene());
            for (;;) {
                const Clock::time_point start = Clock::now();
                if (!level->loadNextBlock())
                    break;
                loadBlockTimes.push_back(millisecondsSince(start));
                if (level->getNumberOfLoadedBlocks() > 2)
                    level->closeTrailingBlock();
            }
            delete level;
        }
    }

    const double medianFrame = median(frames);
    const double worstLoading =
        loadingFrames.empty() ? 0.0 : *std::max_element(loadingFrames.begin(), loadingFrames.end());
    std::printf("level_frames: %zu frames\n", frames.size() + loadingFrames.size());
    std::printf("level_median_frame: %.2f ms\n", medianFrame);
    std::printf("level_worst_loading_frame: %.2f ms\n", worstLoading);
    std::printf("level_median_loading_frame: %.2f ms\n", median(loadingFrames));
    std::printf("level_loading_frame_ratio: %.2f x\n",
                medianFrame > 0 ? worstLoading / medianFrame : 0.0);
    std::printf("level_load_block_median: %.2f ms\n", median(loadBlockTimes));
    std::printf("level_load_block_worst: %.2f ms\n",
                loadBlockTimes.empty()
                    ? 0.0
                    : *std::max_element(loadBlockTimes.begin(), loadBlockTimes.end()));
    for (std::size_t i = 0; i < rssAfterUnload.size(); ++i)
        std::printf("level_rss_after_unload_%zu: %.1f MiB\n", i + 1, rssAfterUnload[i]);
    if (rssAfterUnload.size() >= 2)
        std::printf("level_rss_growth_first_to_last_unload: %.1f MiB\n",
                    rssAfterUnload.back() - rssAfterUnload.front());
    printSpread("play_logic", logic);
    printSpread("play_physics", physics);
    printSpread("play_rendering", rendering);
    printSpread("play_logic_plus_physics", logicAndPhysics);
    std::printf("level_won: %s\n", won >= 0.0 ? "1 yes" : "0 no");
    return won >= 0.0 ? 0 : 1;
}
