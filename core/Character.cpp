/*
 * Tracks a character's health, mana and lives, and announces their changes as
 * CharacterChangedEvents. A collision with the active player runs from collisionStarted through
 * takeHit on both sides to changeHealth, which lowers health, takes a life or ends in death.
 * Nothing here clears the dead flag once it is set.
 */
#include "core/Character.h"

#include "base/Log.h"
#include "core/CharacterChangedEvent.h"
#include "core/CollisionEvent.h"
#include "core/GameContext.h"
#include "core/LiveObjects.h"

#include <utility>

namespace Lumbra {

Character::Character(std::string id) : GameObject(std::move(id))
{
    addEventListener(CollisionEvent::COLLISION_START, this, &Character::collisionStarted);
}

Character::~Character() = default;

void Character::setHealth(double value)
{
    // The value becomes the new maximum as well, so this is also a full refill.
    maxHealth = value;
    health = value;
    raiseChange(CharacterChangedEvent::HEALTH_CHANGED, health);
}

double Character::getHealth() const
{
    return health;
}

double Character::changeHealth(double delta)
{
    // Death is final: healing has no effect either.
    if (dead) {
        return health;
    }
    health += delta;
    if (health > maxHealth) {
        health = maxHealth;
    }
    // Listeners hear the raw value, which can be below zero, before a life is taken.
    raiseChange(CharacterChangedEvent::HEALTH_CHANGED, health);
    if (health > 0) {
        return health;
    }

    Log::info() << "lives: " << lives << std::endl;
    // The last life is not subtracted. With 2 lives, health 10 of 100 and a delta of -30, health
    // drops to -20, lives to 1, and health returns to 100, which is the result.
    if (lives > 1) {
        lives -= 1;
        // Makes takeHit ignore hits that listeners cause while the refill is under way.
        respawning = true;
        raiseChange(CharacterChangedEvent::LIFE_LOST, lives);
        setHealth(maxHealth);
        setMana(maxMana);
        respawning = false;
        return health;
    }

    // Set before the event, so a DEATH listener that changes health again cannot start a second
    // death.
    dead = true;
    const double finalHealth = health;
    const double bonus = manaBonus;
    raiseChange(CharacterChangedEvent::DEATH, 0);
    // A DEATH listener may have deleted this character: from here on only locals are used.
    const bool stillHere = LiveObjects::contains(this);
    GameObject* player = GameContext::activePlayer();
    // The active player earns no bonus for its own death.
    if (player != nullptr && player != this) {
        if (auto* character = dynamic_cast<Character*>(player)) {
            character->changeMana(bonus);
            if (stillHere) {
                manaBonus = 0;
            }
        }
    }
    return finalHealth;
}

void Character::setMana(double value)
{
    maxMana = value;
    mana = value;
    raiseChange(CharacterChangedEvent::MANA_CHANGED, mana);
}

double Character::getMana() const
{
    return mana;
}

double Character::changeMana(double delta)
{
    mana += delta;
    // Only the upper end is limited; spending can take mana below zero.
    if (mana > maxMana) {
        mana = maxMana;
    }
    raiseChange(CharacterChangedEvent::MANA_CHANGED, mana);
    return mana;
}

void Character::setAttackDamage(double damage)
{
    attackDamage = damage;
}

double Character::getAttackDamage() const
{
    return attackDamage;
}

void Character::setManaBonus(double bonus)
{
    manaBonus = bonus;
}

void Character::setSpecialOwnDamage(const std::string& part, double damage)
{
    specialOwnDamage[part] = damage;
}

void Character::setLives(int value)
{
    lives = value;
    raiseChange(CharacterChangedEvent::LIFE_CHANGED, lives);
}

void Character::takeHit(const std::string& part, double damage)
{
    if (respawning || dead) {
        return;
    }
    // A special value replaces the damage rather than adding to it: with 50 stored for a part, a
    // hit of 10 there costs 50.
    const auto special = specialOwnDamage.find(part);
    changeHealth(-(special != specialOwnDamage.end() ? special->second : damage));
}

void Character::collisionStarted(Event* e)
{
    auto* collision = dynamic_cast<CollisionEvent*>(e);
    GameObject* player = GameContext::activePlayer();
    // Only contact with the active player hurts; two other characters touching do each other no
    // harm here.
    if (collision == nullptr || player == nullptr || collision->getOther() != player || dead) {
        return;
    }
    auto* playerCharacter = dynamic_cast<Character*>(player);
    if (playerCharacter == nullptr || playerCharacter->isDead()) {
        return;
    }
    // Both blows land together: read ours before the hit we take can end this character.
    const double ownDamage = attackDamage;
    const std::string otherPart = collision->getOtherPart();
    takeHit(collision->getPart(), playerCharacter->getAttackDamage());
    playerCharacter->takeHit(otherPart, ownDamage);
}

void Character::raiseChange(const std::string& type, double value)
{
    raise(new CharacterChangedEvent(type, value), true);
}

} // namespace Lumbra
