/*
 * Checks what happens when a pickup collides with the object that touches it. The first test
 * collides one pickup with the player twice and reads the logged events. The second runs a table
 * of touchers, permissions and amounts through one collision each, comparing the printed text, the
 * pickup's depth and the character's health and mana. A pickup that has left play is recognised by
 * z = 5000. The fixture's player is shared by the table's rows, so the loop restores its health
 * and mana each time.
 */
#include "core/Character.h"
#include "core/GameObject.h"
#include "world/Pickup.h"

#include "tests/core/CharacterLog.h"
#include "tests/core/PlayFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace Lumbra;
using LumbraTest::CharacterLog;
using testing::ElementsAre;

namespace {

class PickupTest : public LumbraTest::PlayFixture {
protected:
    PickupTest() { pickup.changePosition(10, 20, 0); }

    Pickup pickup{"potion"};
};

} // namespace

TEST_F(PickupTest, ThePlayerCollectsHealthThenManaOnceAndThePickupLeavesPlay)
{
    player->changeHealth(-50);
    player->changeMana(-60);
    pickup.setHealthChange(30);
    pickup.setManaChange(20);
    // Created after the setup changes, so the expected entries are only those the collisions
    // cause.
    CharacterLog log(*player);

    testing::internal::CaptureStdout();
    collide(pickup, player);
    collide(pickup, player);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Health goes from 50 to 50 + 30 = 80 and mana from 40 to 40 + 20 = 60. The second collision
    // adds no entries.
    EXPECT_THAT(log.entries,
                ElementsAre("HEALTH_CHANGED(80)", "PICKUP_HEALTH(0)", "MANA_CHANGED(60)",
                            "PICKUP_MANA(0)"));
    EXPECT_TRUE(log.fromCharacter);
    EXPECT_EQ(pickup.getPosition().x, 10);
    EXPECT_EQ(pickup.getPosition().y, 20);
    EXPECT_EQ(pickup.getPosition().z, 5000);
}

TEST_F(PickupTest, WhoCollectsWhatAndWhenThePickupLeavesPlay)
{
    enum Toucher { PLAYER, DEAD_PLAYER, ENEMY, CRATE };
    struct Case {
        const char* what;
        Toucher toucher;
        bool canHitPlayer;
        bool canHitEnemy;
        bool removeAfterCollision;
        double healthChange;
        double manaChange;
        const char* printed;
        double z;
        double health; // of the one who touched it, if a character
        double mana;
    };
    // Leaving play takes both an applied change and the removal flag: with two zero amounts the
    // pickup stays at 0, and one told to stay still takes mana from 100 to 90.
    const Case cases[] = {
        {"player, health", PLAYER, true, false, true, -30, 0, "", 5000, 70, 100},
        {"player, nothing to give", PLAYER, true, false, true, 0, 0, "", 0, 100, 100},
        {"player, told to stay", PLAYER, true, false, false, 0, -10, "", 0, 100, 90},
        {"player not allowed", PLAYER, false, true, true, -30, 0, "", 0, 100, 100},
        {"enemy not allowed", ENEMY, true, false, true, -30, 0, "", 0, 100, 100},
        {"enemy, health", ENEMY, false, true, true, -30, 0,
         "We hit an enemy\nWe hit an enemy character\nChanging enemy health: -30 Current: 70\n",
         5000, 70, 100},
        {"enemy, mana", ENEMY, true, true, true, 0, -5,
         "We hit an enemy\nWe hit an enemy character\n", 5000, 100, 95},
        {"crate", CRATE, true, true, true, -30, 0, "We hit an enemy\n", 0, 0, 0},
        // Last: the player stays dead.
        {"dead player", DEAD_PLAYER, true, false, true, 30, 10, "", 0, 0, 100},
    };
    for (const Case& c : cases) {
        Character enemy("enemy");
        GameObject crate("crate");
        player->setHealth(100);
        player->setMana(100);
        Pickup p("p");
        p.setCanHitPlayer(c.canHitPlayer);
        p.setCanHitEnemy(c.canHitEnemy);
        p.setRemoveAfterCollision(c.removeAfterCollision);
        p.setHealthChange(c.healthChange);
        p.setManaChange(c.manaChange);

        testing::internal::CaptureStdout();
        // Text printed while the player dies is discarded and a new capture started, so the
        // comparison below sees the collision's output alone.
        if (c.toucher == DEAD_PLAYER) {
            player->setLives(1);
            player->changeHealth(-100);
            testing::internal::GetCapturedStdout();
            testing::internal::CaptureStdout();
        }
        GameObject* toucher = c.toucher == ENEMY ? &enemy
            : c.toucher == CRATE                 ? &crate
                                                 : static_cast<GameObject*>(player);
        collide(p, toucher);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.what;

        EXPECT_EQ(p.getPosition().z, c.z) << c.what;
        // For the crate the cast gives null, so the zeros in its row are not compared.
        if (auto* character = dynamic_cast<Character*>(toucher)) {
            EXPECT_EQ(character->getHealth(), c.health) << c.what;
            EXPECT_EQ(character->getMana(), c.mana) << c.what;
        }
    }
}
