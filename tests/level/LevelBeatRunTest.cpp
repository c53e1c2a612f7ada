// Every shipped level run through in process by a player who plays blind to the ground: D (or A)
// held, Space at a steady beat and a swing now and then. No place may hold such a player for
// good, walking either way.
#include "core/Character.h"
#include "core/CharacterChangedEvent.h"
#include "core/GameObject.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelBlock.h"
#include "tests/support/BeatPlayer.h"
#include "tests/support/LevelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using LumbraTest::BeatPlayer;
using LumbraTest::LevelRun;

struct Beat {
    const char* name;
    double every; // seconds between taps of Space
    double offset; // seconds before the first
    double fps; // the frame rate of the player's machine
};

// Beats a person keeps, none of them timed to the terrain: three tempos, each at a few phases,
// on machines fast and slow (a software-rendered screen runs the game at 20 to 30 frames a
// second).
const Beat kBeats[] = {
    {"Fast", 0.7, 0.0, 60},       {"FastLate", 0.7, 0.35, 30},
    {"Steady", 1.0, 0.0, 60},     {"SteadyQuarter", 1.0, 0.25, 25},
    {"SteadyHalf", 1.0, 0.5, 60}, {"SteadyThreeQuarters", 1.0, 0.75, 30},
    {"Slow", 1.3, 0.0, 20},       {"SlowLate", 1.3, 0.65, 60},
};
// A swing every 2.3 s: out of step with every beat above.
const double kAttackEvery = 2.3;

struct LevelPlay {
    std::string level;
    int direction;
    Beat beat;
};

void PrintTo(const LevelPlay& play, std::ostream* out)
{
    *out << play.level << (play.direction > 0 ? " rightwards" : " leftwards") << ", Space every "
         << play.beat.every << " s from " << play.beat.offset << " s at " << play.beat.fps
         << " frames a second";
}

std::vector<std::string> shippedLevels()
{
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TARVOK_RUN_DIR) + "/scripts/levels"))
        if (entry.path().extension() == ".lua")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<LevelPlay> plays()
{
    std::vector<LevelPlay> all;
    for (const std::string& level : shippedLevels())
        for (int direction : {1, -1})
            for (const Beat& beat : kBeats)
                all.push_back({level, direction, beat});
    return all;
}

std::string runName(const testing::TestParamInfo<LevelPlay>& info)
{
    std::string name =
        info.param.level + (info.param.direction > 0 ? "Right" : "Left") + info.param.beat.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Where the player is, as a person would name it: the block and the place in it.
std::string whereIs(Lumbra::OgreLevel* level, const Lumbra::DVector3& p)
{
    std::ostringstream where;
    where << "x = " << p.x << ", y = " << p.y;
    if (auto* block =
            dynamic_cast<Lumbra::OgreLevelBlock*>(level->getBlockAt(static_cast<int>(p.x))))
        where << " (" << block->getID() << " at " << p.x - block->getPosition().x << ")";
    return where.str();
}

// A lost life puts the player back at its block's spawn point, as the game's flow does, and is
// given back: these runs are about the ground, and a blind player may well walk into a hazard.
struct Respawn {
    Lumbra::OgreLevel* level;
    Lumbra::Character* hero;
    int livesLost = 0;
    void lifeLost(Lumbra::Event*)
    {
        ++livesLost;
        level->respawnPlayer();
        hero->setLives(hero->getLives() + 1);
    }
};

class LevelBeatRunTest : public testing::TestWithParam<LevelPlay> {};

TEST_P(LevelBeatRunTest, ReachesTheFinish)
{
    if (!LumbraTest::RenderStage::haveDisplay())
        GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
    const LevelPlay& param = GetParam();
    LevelRun::Settings settings;
    settings.level = param.level;
    settings.width = 160;
    settings.height = 120;
    settings.direction = param.direction;
    settings.scriptedPlayer = false;
    LevelRun run(settings);
    Lumbra::OgreLevel* level = run.getLevel();
    auto* hero = dynamic_cast<Lumbra::Character*>(run.getPlayer());
    ASSERT_NE(hero, nullptr);

    BeatPlayer::Rhythm rhythm;
    rhythm.jumpEvery = param.beat.every;
    rhythm.jumpOffset = param.beat.offset;
    rhythm.attackEvery = kAttackEvery;
    BeatPlayer player(hero, param.direction, rhythm);

    bool won = false;
    run.onEvent = [&](const std::string& line) {
        if (line == "ON_WON") {
            won = true;
            player.setWalking(false);
        }
    };
    Respawn respawn{level, hero};
    hero->addEventListener(Lumbra::CharacterChangedEvent::LIFE_LOST, &respawn, &Respawn::lifeLost);

    // Walking a 2000-wide block takes 10 s; twice that per block is more than any jump,
    // hazard or fight on the way costs.
    const double dt = 1.0 / param.beat.fps;
    const int frameLimit = static_cast<int>(level->getBlockIDs().size() * 20 / dt);
    // The longest time the player got no further, and where that began: where it was caught.
    double farthest = hero->getPosition().x * param.direction;
    int stalled = 0;
    int longestStall = 0;
    Lumbra::DVector3 stallStart = hero->getPosition();
    Lumbra::DVector3 caughtAt = stallStart;
    int frame = 0;
    for (; frame < frameLimit && !won && !hero->isDead(); ++frame) {
        run.step(dt);
        const Lumbra::DVector3 p = hero->getPosition();
        if (p.x * param.direction > farthest + 1.0) {
            farthest = p.x * param.direction;
            stalled = 0;
            continue;
        }
        if (stalled++ == 0)
            stallStart = p;
        if (stalled > longestStall) {
            longestStall = stalled;
            caughtAt = stallStart;
        }
    }
    EXPECT_TRUE(won) << "not at the finish after " << frame * dt << " s: the player stands at "
                     << whereIs(level, hero->getPosition()) << (hero->isDead() ? ", dead" : "")
                     << "; held longest (" << longestStall * dt << " s) at "
                     << whereIs(level, caughtAt) << " after " << player.getJumps() << " jumps and "
                     << respawn.livesLost << " lives lost";
    hero->removeEventListenersOf(&respawn);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelBeatRunTest, testing::ValuesIn(plays()), runName);

} // namespace
