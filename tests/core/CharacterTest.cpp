/*
 * Drives Character through damage, healing, respawning, death and collisions, and checks the
 * resulting values along with the events raised on the way. Most tests act on an enemy while the
 * play fixture supplies the player, and a CharacterLog notes the change events in the order they
 * arrive. Losing a life prints the life count, so the tests capture standard output, either to
 * check that line or to keep it out of the test report.
 */
#include "core/Character.h"
#include "core/CharacterChangedEvent.h"
#include "core/GameObject.h"
#include "core/LiveObjects.h"

#include "tests/core/CharacterLog.h"
#include "tests/core/PlayFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Lumbra;
using LumbraTest::CharacterLog;
using testing::ElementsAre;
using Entries = std::vector<std::string>;

namespace {

class CharacterTest : public LumbraTest::PlayFixture {
protected:
    // Runs f with standard output captured; returns what it printed.
    static std::string printed(const std::function<void()>& f)
    {
        // GoogleTest allows one capture of standard output at a time, so f must not start its own.
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }

    Character enemy{"enemy"};
};

} // namespace

TEST_F(CharacterTest, LosingALifeReportsTheBlowThenRespawnsWithFullHealthAndMana)
{
    // Leaves mana at 40, so that the refill on respawn shows up as MANA_CHANGED(100).
    enemy.changeMana(-60);
    CharacterLog log(enemy);
    double afterHit = 0;
    // A hit while respawning does not count.
    log.action = [&](CharacterChangedEvent* e) {
        if (e->getType() == CharacterChangedEvent::LIFE_LOST) {
            EXPECT_TRUE(enemy.isRespawning());
            enemy.takeHit("", 10);
        }
    };

    // The blow takes health from 100 to -50, and that raw value is reported before the respawn.
    // The printed count is the one before the loss, 3, while LIFE_LOST carries the 2 that remain.
    // The return value is the health after the respawn, not -50.
    EXPECT_EQ(printed([&] { afterHit = enemy.changeHealth(-150); }), "lives: 3\n");

    EXPECT_THAT(log.entries,
                ElementsAre("HEALTH_CHANGED(-50)", "LIFE_LOST(2)", "HEALTH_CHANGED(100)",
                            "MANA_CHANGED(100)"));
    EXPECT_TRUE(log.fromCharacter);
    EXPECT_EQ(afterHit, 100);
    EXPECT_EQ(enemy.getLives(), 2);
    EXPECT_EQ(enemy.getMana(), 100);
    EXPECT_FALSE(enemy.isRespawning());
    EXPECT_FALSE(enemy.isDead());
}

TEST_F(CharacterTest, DeathOnTheLastLifeIsRaisedOnceAndEndsEveryChange)
{
    CharacterLog log(enemy);
    // The log is already listening, so this call accounts for the leading LIFE_CHANGED(1).
    enemy.setLives(1);
    EXPECT_EQ(printed([&] { enemy.changeHealth(-100); }), "lives: 1\n");
    EXPECT_THAT(log.entries, ElementsAre("LIFE_CHANGED(1)", "HEALTH_CHANGED(0)", "DEATH(0)"));
    // The last life is not counted down to 0, so isDead() has to tell the dead from the living,
    // not getLives().
    EXPECT_EQ(enemy.getLives(), 1);
    ASSERT_TRUE(enemy.isDead());

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a hit", [&] { enemy.takeHit("", 10); }},
        {"more damage", [&] { enemy.changeHealth(-5); }},
        {"healing", [&] { enemy.changeHealth(50); }},
        {"the player touching it", [&] { collide(enemy, player); }},
    };
    for (const Case& c : cases) {
        log.entries.clear();
        EXPECT_EQ(printed(c.act), "") << c.what;
        EXPECT_TRUE(log.entries.empty()) << c.what;
        EXPECT_EQ(enemy.getHealth(), 0) << c.what;
        EXPECT_EQ(player->getHealth(), 100) << c.what;
    }
}

TEST_F(CharacterTest, HealthIsCappedAtItsMaximumAndManaOnlyAbove)
{
    struct Case {
        bool mana;
        double first;
        double second;
        double expected;
    };
    const Case cases[] = {
        {false, -30, 50, 100}, {false, -30, 20, 90}, {true, -30, 50, 100},
        {true, -80, -50, -30}, {true, 0, -150, -50},
    };
    for (const Case& c : cases) {
        Character character("c");
        const auto change = [&](double d) {
            return c.mana ? character.changeMana(d) : character.changeHealth(d);
        };
        // Applied before the log exists, so that only the second change is recorded.
        change(c.first);
        CharacterLog log(character);
        // Health 100 - 30 + 50 would be 120 and is capped at 100. Mana has the same cap but no
        // floor: 100 - 80 - 50 gives -30.
        EXPECT_EQ(change(c.second), c.expected) << c.first << " " << c.second;
        const std::string type = c.mana ? "MANA_CHANGED(" : "HEALTH_CHANGED(";
        // The cast to int matters: std::to_string on a double would give "100.000000", while the
        // log prints "100".
        EXPECT_THAT(log.entries, ElementsAre(type + std::to_string(int(c.expected)) + ")"));
    }
}

TEST_F(CharacterTest, ABodyPartWithItsOwnDamageTakesThatInsteadOfTheBlow)
{
    struct Case {
        const char* part;
        double expected;
    };
    const Case cases[] = {{"head", 60}, {"leg", 95}, {"", 95}};
    for (const Case& c : cases) {
        Character character("c");
        character.setSpecialOwnDamage("head", 40);
        // The head has its own damage of 40, which replaces the 5 and leaves 60. The leg and the
        // empty name have none, so the blow counts and leaves 95.
        character.takeHit(c.part, 5);
        EXPECT_EQ(character.getHealth(), c.expected) << c.part;
    }
}

TEST_F(CharacterTest, ACharacterAndTheActivePlayerHurtEachOtherWhenTheyCollide)
{
    enemy.setAttackDamage(7);
    player->setAttackDamage(3);
    player->setSpecialOwnDamage("arm", 20);
    enemy.setSpecialOwnDamage("head", 40);

    // With ordinary parts each side loses the other's attack damage: 100 - 3 = 97 for the enemy
    // and 100 - 7 = 93 for the player. With "head" and "arm" the special values replace both
    // attacks, giving 60 and 80. When the player's own handler gets the collision nothing changes,
    // so one contact is not charged twice.
    struct Case {
        const char* what;
        std::function<void()> act;
        double enemyHealth;
        double playerHealth;
    };
    GameObject crate("crate");
    const Case cases[] = {
        {"body parts chosen", [&] { collide(enemy, player, "torso", "leg"); }, 97, 93},
        {"special parts on both", [&] { collide(enemy, player, "head", "arm"); }, 60, 80},
        {"another object", [&] { collide(enemy, &crate, "head", "arm"); }, 100, 100},
        {"the player's own handler", [&] { collide(*player, &enemy, "torso", "leg"); }, 100, 100},
        {"no level",
         [&] {
             current->level = nullptr;
             collide(enemy, player);
             // Later rows and the rest of the fixture need the level back.
             current->level = level.get();
         },
         100, 100},
        {"a dead player",
         [&] {
             // With a single life left the blow kills instead of causing a respawn. The loop
             // restores health but not lives, so a row added after this one would start with that
             // one life.
             player->setLives(1);
             testing::internal::CaptureStdout();
             player->changeHealth(-100);
             testing::internal::GetCapturedStdout();
             collide(enemy, player);
         },
         100, 0},
    };
    for (const Case& c : cases) {
        enemy.setHealth(100);
        player->setHealth(100);
        c.act();
        EXPECT_EQ(enemy.getHealth(), c.enemyHealth) << c.what;
        EXPECT_EQ(player->getHealth(), c.playerHealth) << c.what;
    }
}

TEST_F(CharacterTest, AnActivePlayerThatIsNoCharacterFightsNobody)
{
    auto* plain = new GameObject("plain");
    level->setPlayerObject2(plain);
    level->setActivePlayer(plain);
    // The active player is a plain GameObject here, so the collision code has to cope with one
    // that has no health or attack damage.
    collide(enemy, plain);
    EXPECT_EQ(enemy.getHealth(), 100);
}

TEST_F(CharacterTest, DyingGivesTheManaBonusToTheActivePlayerOnly)
{
    player->changeMana(-60);
    // Differs from the enemy's 25, so a payment of the wrong bonus would show in the sums below.
    player->setManaBonus(10);
    enemy.setManaBonus(25);
    enemy.setLives(1);
    CharacterLog playerLog(*player);

    testing::internal::CaptureStdout();
    enemy.changeHealth(-100);
    // The player had 100 - 60 = 40 mana and receives the enemy's 25.
    EXPECT_THAT(playerLog.entries, ElementsAre("MANA_CHANGED(65)"));
    // The bonus is used up by the payment.
    EXPECT_EQ(enemy.getManaBonus(), 0);

    // The player's own death gives it nothing.
    playerLog.entries.clear();
    player->setLives(1);
    player->changeHealth(-100);
    testing::internal::GetCapturedStdout();
    EXPECT_THAT(playerLog.entries, ElementsAre("LIFE_CHANGED(1)", "HEALTH_CHANGED(0)", "DEATH(0)"));
    // Had the player's death paid its own bonus, this would be 75.
    EXPECT_EQ(player->getMana(), 65);
}

TEST_F(CharacterTest, AnEnemyDeletedOnItsDeathStillPaysItsBonus)
{
    auto* doomed = new Character("doomed");
    doomed->setLives(1);
    doomed->setManaBonus(5);
    player->changeMana(-50);
    CharacterLog log(*doomed);
    log.action = [&](CharacterChangedEvent* e) {
        if (e->getType() == CharacterChangedEvent::DEATH) {
            // The log outlives the character. Without this its destructor would call
            // removeEventListenersOf on a deleted object.
            log.forget();
            // The character goes away inside its own DEATH delivery, while changeHealth is still
            // on the call stack.
            delete doomed;
        }
    };

    testing::internal::CaptureStdout();
    doomed->changeHealth(-200);
    testing::internal::GetCapturedStdout();

    EXPECT_FALSE(LiveObjects::contains(doomed));
    // 100 - 50 leaves 50, and the bonus of 5 still arrives.
    EXPECT_EQ(player->getMana(), 55);
}
