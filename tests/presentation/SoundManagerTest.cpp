#include "core/CharacterChangedEvent.h"
#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "core/GestureEvent.h"
#include "core/MovementEvent.h"
#include "presentation/MixerSoundComponent.h"
#include "presentation/SoundManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using Lumbra::GameObject;
using Lumbra::MixerSoundComponent;
using Lumbra::SoundManager;
using testing::HasSubstr;
using testing::Not;
namespace fs = std::filesystem;

namespace {

constexpr int RATE = 44100;

// A mono 16-bit file holding a constant level: mixed levels add up, so the captured level
// tells which playbacks were heard and how loud.
void writeLevelWav(const fs::path& path, int level, double seconds)
{
    const auto frames = static_cast<std::uint32_t>(seconds * RATE);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    const auto sample = static_cast<std::int16_t>(level);
    for (std::uint32_t i = 0; i < frames; ++i)
        out.write(reinterpret_cast<const char*>(&sample), 2);
}

// The sound manager on SDL's disk driver: what was mixed lands in a file, in real time.
class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tarvok-sound-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        capture = dir / "mixed.raw";
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        writeLevelWav(dir / "level4000.wav", 4000, 1.0);
        writeLevelWav(dir / "level1000.wav", 1000, 1.0);
        testing::internal::CaptureStdout();
        sounds = std::make_unique<SoundManager>();
    }

    void TearDown() override
    {
        objects.clear();
        sounds.reset();
        testing::internal::GetCapturedStdout();
        fs::remove_all(dir);
    }

    std::string file(const std::string& name) const { return (dir / name).string(); }

    std::string consoleSoFar()
    {
        std::string text = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        return text;
    }

    // Seconds of sound mixed so far: the capture's own clock, which a busy machine slows down
    // along with the mixing, unlike the wall clock.
    double now() const
    {
        std::error_code error;
        const auto bytes = fs::file_size(capture, error);
        return error ? 0.0 : double(bytes) / 4.0 / RATE;
    }

    static void waitUntil(double seconds, const SoundManagerTest& t)
    {
        while (t.now() < seconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Left channel of everything mixed so far; closes the output.
    std::vector<std::int16_t> finishCapture()
    {
        objects.clear();
        sounds.reset();
        std::ifstream in(capture, std::ios::binary);
        std::vector<std::int16_t> frames;
        std::int16_t lr[2];
        while (in.read(reinterpret_cast<char*>(lr), sizeof lr))
            frames.push_back(lr[0]);
        return frames;
    }

    std::vector<std::int16_t> finishCaptureAfter(double seconds)
    {
        waitUntil(seconds, *this);
        return finishCapture();
    }

    // The typical level in [from, to) seconds of the capture: the median, so the few samples
    // where a playback starts or stops in the window do not count.
    static int levelBetween(const std::vector<std::int16_t>& frames, double from, double to)
    {
        const auto a = static_cast<std::size_t>(from * RATE);
        const auto b = std::min(frames.size(), static_cast<std::size_t>(to * RATE));
        if (a >= b)
            return -1;
        std::vector<int> window(frames.begin() + a, frames.begin() + b);
        std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
        return window[window.size() / 2];
    }

    GameObject* walkerWithSound(const std::string& id)
    {
        objects.push_back(std::make_unique<GameObject>(id));
        objects.back()->addGOC(new MixerSoundComponent(id + "_sound"));
        return objects.back().get();
    }

    static void raise(GameObject* object, const std::string& type)
    {
        if (type.rfind("Lumbra::MovementEvent", 0) == 0)
            object->raise(new Lumbra::MovementEvent(type), true);
        else if (type.rfind("Lumbra::GestureEvent", 0) == 0)
            object->raise(new Lumbra::GestureEvent(type), true);
        else
            object->raise(new Lumbra::CharacterChangedEvent(type, 0.0), true);
    }

    fs::path dir;
    fs::path capture;
    std::unique_ptr<SoundManager> sounds;
    std::vector<std::unique_ptr<GameObject>> objects;
};

TEST_F(SoundManagerTest, CallsThatFindNoPlaybackDoNothingAndReportNothing)
{
    ASSERT_TRUE(sounds->hasOutput());
    sounds->addSound("Boing", file("level4000.wav"), false);
    sounds->addSound("Footstep", file("level1000.wav"), true);
    GameObject* walker = walkerWithSound("walker");

    struct Case {
        const char* what;
        void (*call)(SoundManager&, GameObject*);
    };
    const Case cases[] = {
        {"play of a name never added", [](SoundManager& s, GameObject*) { s.playSound("Nope"); }},
        {"mute before any playback",
         [](SoundManager& s, GameObject*) { s.setMute("Boing", false); }},
        {"volume before any playback",
         [](SoundManager& s, GameObject*) { s.setVolume("Boing", 1.0); }},
        {"mute of a name never added",
         [](SoundManager& s, GameObject*) { s.setMute("Nope", true); }},
        {"walk before the footsteps were played",
         [](SoundManager&, GameObject* w) { raise(w, Lumbra::MovementEvent::WALK_RIGHT); }},
    };
    for (const Case& c : cases) {
        c.call(*sounds, walker);
        EXPECT_EQ(sounds->getResult(), 0) << c.what;
        EXPECT_FALSE(sounds->isPlaying("Boing")) << c.what;
        EXPECT_FALSE(sounds->isPlaying("Footstep")) << c.what;
    }
    EXPECT_THAT(consoleSoFar(), Not(HasSubstr("FMOD error!")));
    waitUntil(0.3, *this);
    const auto frames = finishCapture();
    ASSERT_GT(frames.size(), RATE / 10);
    EXPECT_EQ(levelBetween(frames, 0.0, 0.25), 0);
}

TEST_F(SoundManagerTest, VolumeActsOnTheLatestOfTwoOverlappingPlaybacksOnly)
{
    sounds->addSound("Boing", file("level4000.wav"), false);
    sounds->playSound("Boing");
    waitUntil(0.5, *this);
    sounds->playSound("Boing");
    sounds->setVolume("Boing", 0.25);
    const double second = now();
    const auto frames = finishCaptureAfter(second + 1.1);
    // Both: the first at full level, the second at a quarter.
    EXPECT_NEAR(levelBetween(frames, second + 0.1, second + 0.4), 5000, 60);
    // The first has ended; only the quiet one is left.
    EXPECT_NEAR(levelBetween(frames, second + 0.65, second + 0.9), 1000, 60);
}

TEST_F(SoundManagerTest, AJumpIsHeardAndAMutedLoopIsNot)
{
    sounds->addSound("Boing", file("level4000.wav"), false);
    sounds->addSound("Footstep", file("level1000.wav"), true);
    sounds->playSound("Footstep");
    sounds->setMute("Footstep", true);
    GameObject* jumper = walkerWithSound("jumper");
    waitUntil(0.4, *this);
    raise(jumper, Lumbra::MovementEvent::JUMP_START);
    const double jumped = now();
    const auto frames = finishCaptureAfter(jumped + 0.6);
    EXPECT_EQ(levelBetween(frames, 0.1, 0.35), 0) << "the muted footsteps were heard";
    EXPECT_EQ(levelBetween(frames, jumped + 0.15, jumped + 0.5), 4000);
}

TEST_F(SoundManagerTest, FootstepsSoundWhileAnyoneWalksAndStopWithTheLastWalker)
{
    sounds->addSound("Footstep", file("level1000.wav"), true);
    sounds->playSound("Footstep");
    sounds->setMute("Footstep", true);
    GameObject* player = walkerWithSound("player");
    GameObject* enemy = walkerWithSound("enemy");
    GameObject* ghost = walkerWithSound("ghost");

    // Each step: what happens at the start of a 0.4 s slot, and whether steps are heard in it.
    struct Step {
        std::function<void()> act;
        bool heard;
    };
    const std::vector<Step> steps = {
        {[&] { raise(player, Lumbra::MovementEvent::WALK_RIGHT); }, true},
        {[&] { raise(enemy, Lumbra::MovementEvent::WALK_LEFT); }, true},
        {[&] { raise(player, Lumbra::MovementEvent::WALK_STOP); }, true},
        // An enemy never says stop; dying ends its walk.
        {[&] { raise(enemy, Lumbra::CharacterChangedEvent::DEATH); }, false},
        {[&] { raise(ghost, Lumbra::MovementEvent::WALK_RIGHT); }, true},
        // A walker that goes away mid-walk.
        {[&] { objects.pop_back(); }, false},
        {[&] { raise(player, Lumbra::MovementEvent::WALK_LEFT); }, true},
        // Its sound component taken off while walking.
        {[&] { delete player->getComponent("Lumbra::SoundComponent"); }, false},
    };
    std::vector<double> starts;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        waitUntil(0.2 + 0.4 * double(i), *this);
        starts.push_back(now());
        steps[i].act();
    }
    const auto frames = finishCaptureAfter(starts.back() + 0.4);
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(levelBetween(frames, starts[i] + 0.12, starts[i] + 0.35),
                  steps[i].heard ? 1000 : 0)
            << "after step " << i;
}

TEST_F(SoundManagerTest, EachEventOfTheOwnerPlaysItsSound)
{
    const std::pair<std::string, std::string> table[] = {
        {Lumbra::MovementEvent::JUMP_START, "Boing"},
        {Lumbra::MovementEvent::ATTACK_BEGIN, "Woosh"},
        {Lumbra::CharacterChangedEvent::LIFE_LOST, "Hurt"},
        {Lumbra::CharacterChangedEvent::DEATH, "Dead"},
        {Lumbra::GestureEvent::POP, "Pop"},
        {Lumbra::CharacterChangedEvent::LIFE_EARNED, "Spell"},
        {Lumbra::CharacterChangedEvent::PICKUP_HEALTH, "Health"},
        {Lumbra::CharacterChangedEvent::PICKUP_MANA, "Mana"},
    };
    for (const auto& row : table)
        sounds->addSound(row.second, file("level1000.wav"), false);
    GameObject* hero = walkerWithSound("hero");
    for (const auto& row : table) {
        EXPECT_FALSE(sounds->isPlaying(row.second)) << row.first;
        raise(hero, row.first);
        EXPECT_TRUE(sounds->isPlaying(row.second)) << row.first;
    }
}

// An enemy raises its attack every frame the player is in reach; each swing whooshes once.
TEST_F(SoundManagerTest, AnAttackHeldOverManyFramesWhooshesOncePerSwing)
{
    sounds->addSound("Woosh", file("level1000.wav"), false);
    GameObject* enemy = walkerWithSound("enemy");
    const double frame = 1.0 / 60.0;
    // Frames in a row: whether the attack is raised in it, and whether a new "Woosh" starts.
    struct Run {
        int frames;
        bool attack;
        int wooshes;
    };
    const Run runs[] = {
        {1, true, 1}, // the first frame of an attack
        {30, true, 0}, // the same swing, half a second on
        {18, true, 1}, // past a whole swing: the next one
        {3, false, 0}, {1, true, 1}, // a new attack at once after a pause
        {5, true, 0},
    };
    int last = -1;
    int run = 0;
    for (const Run& r : runs) {
        int started = 0;
        for (int i = 0; i < r.frames; ++i) {
            enemy->raise(new Lumbra::FrameEvent(Lumbra::FrameEvent::NEW_FRAME, frame), true);
            if (r.attack)
                raise(enemy, Lumbra::MovementEvent::ATTACK_BEGIN);
            const SoundManager::SoundEntry* entry = sounds->getEntry("Woosh");
            // Overlapping playbacks take different channels: a new channel is a new playback.
            if (entry->channel != last && entry->channel >= 0) {
                ++started;
                last = entry->channel;
            }
        }
        EXPECT_EQ(started, r.wooshes) << "run " << run;
        ++run;
    }
}

TEST_F(SoundManagerTest, AFileThatCannotBeLoadedIsReportedAndTheRestPlays)
{
    std::ofstream(dir / "broken.wav") << "not a sound";
    sounds->addSound("Missing", file("missing.wav"), false);
    sounds->addSound("Broken", file("broken.wav"), false);
    sounds->addSound("Boing", file("level4000.wav"), false);
    const std::string console = consoleSoFar();
    // One line each, naming the file.
    EXPECT_THAT(console, testing::ContainsRegex("FMOD error! \\(2\\) [^\n]*missing\\.wav"));
    EXPECT_THAT(console, testing::ContainsRegex("FMOD error! \\(2\\) [^\n]*broken\\.wav"));

    sounds->playSound("Missing");
    sounds->setMute("Missing", false);
    sounds->playSound("Boing");
    EXPECT_TRUE(sounds->isPlaying("Boing"));
    EXPECT_FALSE(sounds->isPlaying("Missing"));
    EXPECT_THAT(consoleSoFar(), Not(HasSubstr("FMOD error!")));
}

TEST_F(SoundManagerTest, ARegistrationReplacesTheEarlierSoundOfThatName)
{
    sounds->addSound("Boing", file("level4000.wav"), false);
    sounds->playSound("Boing");
    // The playing sound is stopped before its data goes.
    sounds->addSound("Boing", file("level1000.wav"), false);
    EXPECT_FALSE(sounds->isPlaying("Boing"));
    sounds->playSound("Boing");
    const double played = now();
    const auto frames = finishCaptureAfter(played + 0.5);
    EXPECT_EQ(levelBetween(frames, played + 0.15, played + 0.4), 1000);
}

// Without an audio device every call is a silent no-op and the game goes on.
TEST(SoundManagerWithoutAudio, SaysSoOnceAndPlaysNothing)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStdout();
    {
        SoundManager sounds;
        EXPECT_FALSE(sounds.hasOutput());
        sounds.addSound("Boing", "sounds/Boing.wav", false);
        sounds.playSound("Boing");
        sounds.setVolume("Boing", 0.5);
        sounds.setMute("Boing", true);
        EXPECT_TRUE(sounds.isRegistered("Boing"));
        EXPECT_FALSE(sounds.isPlaying("Boing"));
    }
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_THAT(console, HasSubstr("FMOD error! (1) "));
    EXPECT_EQ(console.find("FMOD error!"), console.rfind("FMOD error!")) << console;
}

} // namespace
