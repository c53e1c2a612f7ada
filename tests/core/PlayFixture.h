#pragma once

#include "app/Current.h"
#include "core/Character.h"
#include "core/CollisionEvent.h"
#include "core/GameObject.h"
#include "level/Level.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace LumbraTest {

// A running game as the kinds see it: the current level with an active player (a character the
// level owns), and collisions raised as the physics layer raises them.
class PlayFixture : public testing::Test {
protected:
    PlayFixture()
    {
        current->level = level.get();
        player = new Lumbra::Character("player");
        level->setPlayerObject1(player);
        level->setActivePlayer(player);
    }
    ~PlayFixture() override { current->level = nullptr; }

    static void collide(Lumbra::GameObject& object, Lumbra::GameObject* other,
                        const std::string& part = std::string(),
                        const std::string& otherPart = std::string())
    {
        object.raise(new Lumbra::CollisionEvent(Lumbra::CollisionEvent::COLLISION_START, other,
                                                part, otherPart),
                     true);
    }

    std::unique_ptr<Lumbra::Current> current = std::make_unique<Lumbra::Current>();
    std::unique_ptr<Lumbra::Level> level = std::make_unique<Lumbra::Level>("testLevel");
    Lumbra::Character* player = nullptr;
};

} // namespace LumbraTest
