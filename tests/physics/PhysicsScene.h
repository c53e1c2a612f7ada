#pragma once
// A scene as the game makes it: centimetres, the game's gravity, the floor at y = 0.
#include "physics/BulletActor.h"
#include "physics/BulletActorGroup.h"
#include "physics/BulletScene.h"
#include "physics/BulletShape.h"
#include "physics/BulletTrigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class PhysicsScene : public testing::Test {
protected:
    PhysicsScene() { scene.setGravity(Ogre::Vector3(0, -980, 0)); }

    // Steps frame by frame, as the game does.
    void run(double seconds)
    {
        for (long frame = std::lround(seconds * 60); frame > 0; --frame)
            scene.simulate(1.0 / 60.0);
    }

    Lumbra::BulletActor* box(const std::string& name, const Ogre::Vector3& size,
                             const Ogre::Vector3& position, const std::string& params = "")
    {
        return scene.createActor(name, Lumbra::BulletShape::box(size), position,
                                 Ogre::Quaternion::IDENTITY,
                                 Lumbra::BulletActorParams::parse(params));
    }

    Lumbra::BulletScene scene{"test", nullptr, true, true};
};

// Every start of touch told to one group, and what to do then.
struct ContactLog : Lumbra::IBulletContactCallback {
    std::vector<std::pair<Lumbra::BulletActor*, Lumbra::BulletActor*>> starts;
    std::function<void(Lumbra::BulletActor*, Lumbra::BulletActor*)> then;

    void onStartTouch(Lumbra::BulletActor* a, Lumbra::BulletActor* b) override
    {
        starts.emplace_back(a, b);
        if (then)
            then(a, b);
    }
};

// "enter NAME" and "leave NAME", in the order told.
struct TriggerLog : Lumbra::IBulletTriggerCallback {
    std::vector<std::string> events;
    std::function<void(Lumbra::BulletTrigger*, Lumbra::BulletActor*)> afterEnter;

    void onEnter(Lumbra::BulletTrigger* trigger, Lumbra::BulletActor* actor) override
    {
        events.push_back("enter " + actor->getName());
        if (afterEnter)
            afterEnter(trigger, actor);
    }
    void onLeave(Lumbra::BulletTrigger*, Lumbra::BulletActor* actor) override
    {
        events.push_back("leave " + actor->getName());
    }
};
