// Cost of ragdoll characters: the game's first level run in process with the player standing
// still and 1, 5 and 20 brutes put next to it, each a capsule plus one capsule per bone joined
// by 6-DoF joints. Measured twice per count, each time after a 60 frame warm-up: alive
// (patrolling, the bone actors following the walk animation every frame) and fallen (killed,
// the ragdolls falling freely and settling). Prints the physics step (what LevelRun's frame
// spends in the world's advance, one BulletScene::simulate(1/60)) and the frame listeners'
// logic, as median and 95th percentile, for the level alone first; then the actors and joints
// in the scene with each count of ragdolls.
//
//   bench_ragdoll [FRAMES] [--zones]   (default 300 measured frames per state; --zones lists
//                                       Bullet's own profile zones per state on stderr)
//
// Goal: 20 ragdolls plus the level within 3 ms per step.
// Run under an X server (xvfb-run -a -s "-screen 0 1280x1024x24").
#include "core/Character.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "level/LevelBlock.h"
#include "level/OgreLevel.h"
#include "physics/BulletActor.h"
#include "physics/BulletScene.h"
#include "physics/RagdollComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "script/IObjectFactoryImp.h"
#include "script/LuaManager.h"
#include "script/ObjectFactory.h"
#include "tests/support/LevelRun.h"
#include "tests/support/ScriptedPlayer.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btQuickprof.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr double dt = 1.0 / 60.0;
constexpr int warmUpFrames = 60;
// Far enough right that the player is outside every patrol, 120 apart so that neighbours
// walking in step do not touch.
constexpr double firstOffset = 300.0;
constexpr double spacing = 120.0;
constexpr int patrolHalfWidth = 100;
// Content puts characters this far over the ground and lets them land.
constexpr double dropHeight = 20.0;
// Feet or bones this far under the ground have gone through it.
constexpr double fellThrough = 50.0;
// A patroller that covers less than this in a measured window is held up by something.
constexpr double stuckTravel = 50.0;

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

// The game talks on stdout (std::cout and Lua's print alike): the descriptor itself goes to a
// log file while the level runs, so that stdout carries the figures only.
struct QuietStdout {
    QuietStdout() : saved(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int log = open("bench_ragdoll.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log >= 0 ? log : STDERR_FILENO, STDOUT_FILENO);
        if (log >= 0)
            close(log);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    int saved;
};

std::vector<std::string> figures;

void figure(const std::string& name, double value, const char* unit, const char* format = "%.3f")
{
    char number[64];
    std::snprintf(number, sizeof number, format, value);
    figures.push_back(name + ": " + number + " " + unit);
}

// Bullet's profile zones, timed inclusively by nesting path: where a step goes without a
// profiler at hand.
namespace zones {
using Clock = std::chrono::steady_clock;
bool enabled = false;
std::vector<std::pair<std::string, Clock::time_point>> open;
std::map<std::string, double> total;

void enter(const char* name)
{
    std::string path = open.empty() ? name : open.back().first + "/" + name;
    open.emplace_back(std::move(path), Clock::now());
}

void leave()
{
    if (open.empty())
        return;
    total[open.back().first] +=
        std::chrono::duration<double, std::milli>(Clock::now() - open.back().second).count();
    open.pop_back();
}

void install()
{
    enabled = true;
    btSetCustomEnterProfileZoneFunc(&enter);
    btSetCustomLeaveProfileZoneFunc(&leave);
}

// Indented by depth; the per-triangle zones below the fifth level only add clutter.
void dump(const std::string& tag, int frames)
{
    for (const auto& [path, ms] : total) {
        const auto depth = std::count(path.begin(), path.end(), '/');
        if (depth > 5 || ms / frames < 0.005)
            continue;
        std::fprintf(stderr, "zones %s: %*s%s %.3f ms\n", tag.c_str(), int(2 * depth), "",
                     path.substr(path.rfind('/') + 1).c_str(), ms / frames);
    }
    total.clear();
}
} // namespace zones

struct Brute {
    Lumbra::GameObject* object = nullptr;
    Lumbra::RagdollComponent* body = nullptr;
    double startX = 0.0;
    double leastX = 0.0; // how far it went in the last measured window
    double mostX = 0.0;
};

struct Spread {
    std::vector<double> step;
    std::vector<double> logic;
};

bool allAsleep(const std::vector<Brute>& brutes)
{
    for (const Brute& b : brutes) {
        if (!b.body)
            continue;
        for (const Lumbra::RagdollBone& bone : b.body->getBones())
            if (bone.actor->getBody()->isActive())
                return false;
    }
    return true;
}

// Warm-up, then the measured frames; with fallen ragdolls, also when the last bone fell asleep.
Spread measure(LumbraTest::LevelRun& run, int frames, std::vector<Brute>& brutes,
               const std::string& tag)
{
    const bool fallen =
        !brutes.empty() && brutes.front().body && brutes.front().body->isControlledByActors();
    int asleepAt = -1;
    auto settled = [&](int frame) {
        if (!fallen)
            return;
        if (!allAsleep(brutes))
            asleepAt = -1;
        else if (asleepAt < 0)
            asleepAt = frame;
    };
    for (int i = 0; i < warmUpFrames; ++i) {
        run.timedFrame(dt);
        settled(i + 1);
    }
    for (Brute& b : brutes)
        b.leastX = b.mostX = b.object->getPosition().x;
    zones::total.clear();
    Spread spread;
    for (int i = 0; i < frames; ++i) {
        const LumbraTest::LevelRun::FrameTimes times = run.timedFrame(dt);
        spread.step.push_back(times.physics);
        spread.logic.push_back(times.logic);
        for (Brute& b : brutes) {
            b.leastX = std::min(b.leastX, b.object->getPosition().x);
            b.mostX = std::max(b.mostX, b.object->getPosition().x);
        }
        settled(warmUpFrames + i + 1);
    }
    if (fallen && asleepAt >= 0)
        std::fprintf(stderr, "bench_ragdoll: %s: every bone actor asleep %d frames after death\n",
                     tag.c_str(), asleepAt);
    else if (fallen)
        std::fprintf(stderr, "bench_ragdoll: %s: bones still awake %d frames after death\n",
                     tag.c_str(), warmUpFrames + frames);
    return spread;
}

void report(const std::string& tag, const Spread& spread)
{
    figure("ragdoll_step_" + tag + "_median", percentile(spread.step, 0.5), "ms");
    figure("ragdoll_step_" + tag + "_p95", percentile(spread.step, 0.95), "ms");
    figure("ragdoll_logic_" + tag + "_median", percentile(spread.logic, 0.5), "ms");
    figure("ragdoll_logic_" + tag + "_p95", percentile(spread.logic, 0.95), "ms");
    if (zones::enabled)
        zones::dump(tag, int(spread.step.size()));
}

// The content's own patrol, so the AI is set up exactly as a level block sets it up.
bool patrol(Lumbra::GameObject* o, int leftX, int rightX)
{
    lua_State* L = Lumbra::LuaManager::getSingleton().state;
    const int top = lua_gettop(L);
    bool done = false;
    try {
        luabind::object fn = luabind::globals(L)["brute"]["patrol"];
        if (luabind::type(fn) == LUA_TFUNCTION) {
            luabind::call_function<void>(fn, o, leftX, rightX);
            done = true;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ragdoll: brute.patrol failed: %s\n", e.what());
    }
    lua_settop(L, top);
    return done;
}

// Put into the scene as a block would, but straight under the root in world coordinates:
// the objects stay ours, no block deletes them on unloading.
std::vector<Brute> spawn(LumbraTest::LevelRun& run, int count, int set, const Lumbra::DVector3& at)
{
    std::vector<Brute> brutes;
    Lumbra::IObjectFactoryImp* factory = Lumbra::ObjectFactory::getSingleton().imp;
    for (int i = 0; i < count; ++i) {
        const std::string id = "RB" + std::to_string(set) + "_b" + std::to_string(i) + "_";
        Lumbra::GameObject* o = factory->getGameObject("brute", id);
        if (!o) {
            std::fprintf(stderr, "bench_ragdoll: the factory made no brute for %s\n", id.c_str());
            continue;
        }
        Brute b;
        b.object = o;
        b.startX = at.x + firstOffset + spacing * i;
        o->changePosition(b.startX, at.y + dropHeight, at.z);
        if (auto* renderer = dynamic_cast<Lumbra::OgreRendererComponent*>(
                o->getComponent(Lumbra::ComponentFamily::RENDERER)))
            renderer->attachToScene(run.getStage().getSceneManager());
        b.body = dynamic_cast<Lumbra::RagdollComponent*>(
            o->getComponent(Lumbra::ComponentFamily::PHYSICS));
        if (b.body)
            b.body->createInScene(run.getPhysicsScene());
        else
            std::fprintf(stderr, "bench_ragdoll: %s has no ragdoll\n", id.c_str());
        const int x = static_cast<int>(b.startX);
        if (!patrol(o, x - patrolHalfWidth, x + patrolHalfWidth))
            std::fprintf(stderr, "bench_ragdoll: %s got no patrol\n", id.c_str());
        brutes.push_back(b);
    }
    return brutes;
}

void removeAll(std::vector<Brute>& brutes)
{
    for (auto it = brutes.rbegin(); it != brutes.rend(); ++it)
        delete it->object;
    brutes.clear();
}

// The way a dead enemy goes: its last life lost, its script hands the skeleton to the bones.
void killAll(std::vector<Brute>& brutes)
{
    for (Brute& b : brutes) {
        if (auto* character = dynamic_cast<Lumbra::Character*>(b.object))
            character->changeHealth(-10.0 * (character->getMaxHealth() + 1.0));
        if (b.body && !b.body->isControlledByActors()) {
            std::fprintf(stderr, "bench_ragdoll: %s did not fall at death; set by hand\n",
                         b.object->getID().c_str());
            b.body->setControlToActors();
        }
    }
}

// Bodies under the ground, patrollers held up, and whether the bones came to rest.
void inspect(const std::vector<Brute>& brutes, const std::string& tag, double groundY,
             const Lumbra::BulletScene& scene)
{
    int awake = 0, bones = 0;
    double lowest = 1e30, highest = -1e30, fastest = 0.0, spinning = 0.0;
    for (const Brute& b : brutes) {
        const std::string id = b.object->getID();
        const double y = b.object->getPosition().y;
        if (!std::isfinite(y) || y < groundY - fellThrough)
            std::fprintf(stderr, "bench_ragdoll: %s: %s stands at y %.1f, the ground is at %.1f\n",
                         tag.c_str(), id.c_str(), y, groundY);
        if (!b.body)
            continue;
        if (!b.body->isControlledByActors() && b.mostX - b.leastX < stuckTravel)
            std::fprintf(stderr,
                         "bench_ragdoll: %s: %s stayed within x %.0f..%.0f (patrol %.0f..%.0f)\n",
                         tag.c_str(), id.c_str(), b.leastX, b.mostX, b.startX - patrolHalfWidth,
                         b.startX + patrolHalfWidth);
        int sunk = 0;
        for (const Lumbra::RagdollBone& bone : b.body->getBones()) {
            const Ogre::Vector3 p = bone.actor->getGlobalPosition();
            const btRigidBody* rigid = bone.actor->getBody();
            ++bones;
            if (rigid->isActive())
                ++awake;
            fastest = std::max(fastest, double(rigid->getLinearVelocity().length()));
            spinning = std::max(spinning, double(rigid->getAngularVelocity().length()));
            if (!std::isfinite(p.y) || p.y < groundY - fellThrough)
                ++sunk;
            lowest = std::min(lowest, double(p.y));
            highest = std::max(highest, double(p.y));
        }
        if (sunk)
            std::fprintf(stderr, "bench_ragdoll: %s: %d bone actors of %s are under the ground\n",
                         tag.c_str(), sunk, id.c_str());
    }
    if (bones)
        std::fprintf(stderr,
                     "bench_ragdoll: %s: bone actors between y %.1f and %.1f (ground %.1f), "
                     "%d of %d awake, fastest %.1f cm/s and %.2f rad/s; %d contact manifolds\n",
                     tag.c_str(), lowest, highest, groundY, awake, bones, fastest, spinning,
                     scene.getDynamicsWorld()->getDispatcher()->getNumManifolds());
}

} // namespace

int main(int argc, char** argv)
{
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--zones") == 0)
            zones::install();
        else
            frames = std::max(1, std::atoi(argv[i]));
    }
    int status = 0;
    try {
        QuietStdout quiet;
        LumbraTest::LevelRun::Settings settings;
        settings.level = "level1";
        LumbraTest::LevelRun run(settings);
        run.getScriptedPlayer()->setWalking(false);
        // The player lands on the spawn's ground and the first frames' loading is over.
        for (int i = 0; i < 120; ++i)
            run.timedFrame(dt);
        const Lumbra::DVector3 at = run.getPlayer()->getPosition();
        Lumbra::LevelBlock* block = run.getLevel()->getBlockAt(static_cast<int>(at.x));
        std::fprintf(stderr,
                     "bench_ragdoll: the player stands at (%.1f, %.1f, %.1f), x %.1f of %s\n", at.x,
                     at.y, at.z, run.getLevel()->toBlockCoordinates(at).x,
                     block ? block->getID().c_str() : "no block");

        std::vector<Brute> none;
        report("0", measure(run, frames, none, "0"));
        figure("ragdoll_bodies_0", double(run.bodyCount()), "actors", "%.0f");

        int set = 0;
        for (int count : {1, 5, 20}) {
            std::vector<Brute> brutes = spawn(run, count, ++set, at);
            const std::string n = std::to_string(count);
            figure("ragdoll_bodies_" + n, double(run.bodyCount()), "actors", "%.0f");
            figure("ragdoll_joints_" + n, double(run.getPhysicsScene()->getJointCount()), "joints",
                   "%.0f");

            report(n + "_alive", measure(run, frames, brutes, n + " alive"));
            inspect(brutes, n + " alive", at.y, *run.getPhysicsScene());

            killAll(brutes);
            report(n + "_fallen", measure(run, frames, brutes, n + " fallen"));
            inspect(brutes, n + " fallen", at.y, *run.getPhysicsScene());

            removeAll(brutes);
        }
        run.endLevel();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ragdoll: %s\n", e.what());
        status = 1;
    }
    for (const std::string& line : figures)
        std::printf("%s\n", line.c_str());
    return status;
}
