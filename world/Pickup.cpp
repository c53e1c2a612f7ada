/*
 * Hands its stored health and mana amounts to a character when a collision starts. The setters
 * only store values; collisionStarted reads them at each contact, tries the player first and then
 * an enemy, and zeroes each amount once given, so a later contact finds nothing left. Whether
 * anything was given decides if the pickup leaves its place.
 */
#include "world/Pickup.h"

#include "base/Log.h"
#include "core/Character.h"
#include "core/CharacterChangedEvent.h"
#include "core/CollisionEvent.h"
#include "core/GameContext.h"
#include "core/LiveObjects.h"

#include <utility>

namespace Lumbra {

Pickup::Pickup(std::string id) : GameObject(std::move(id))
{
    addEventListener(CollisionEvent::COLLISION_START, this, &Pickup::collisionStarted);
}

Pickup::~Pickup() = default;

void Pickup::setHealthChange(double change)
{
    healthChange = change;
}

void Pickup::setManaChange(double change)
{
    manaChange = change;
}

void Pickup::setCanHitPlayer(bool value)
{
    canHitPlayer = value;
}

void Pickup::setCanHitEnemy(bool value)
{
    canHitEnemy = value;
}

void Pickup::setRemoveAfterCollision(bool value)
{
    removeAfterCollision = value;
}

void Pickup::collisionStarted(Event* e)
{
    auto* collision = dynamic_cast<CollisionEvent*>(e);
    GameObject* other = collision != nullptr ? collision->getOther() : nullptr;
    if (other == nullptr) {
        return;
    }
    GameObject* player = GameContext::activePlayer();
    bool collected = false;

    // The dead collect nothing: the pickup stays for the living.
    if (canHitPlayer && other == player) {
        auto* character = dynamic_cast<Character*>(player);
        if (character != nullptr && !character->isDead()) {
            if (healthChange != 0) {
                character->changeHealth(healthChange);
                // Cleared before the event is raised, so a PICKUP_HEALTH listener already reads 0
                // from getHealthChange().
                healthChange = 0;
                character->raise(new CharacterChangedEvent(CharacterChangedEvent::PICKUP_HEALTH, 0),
                                 true);
                collected = true;
            }
            if (manaChange != 0) {
                character->changeMana(manaChange);
                manaChange = 0;
                character->raise(new CharacterChangedEvent(CharacterChangedEvent::PICKUP_MANA, 0),
                                 true);
                collected = true;
            }
        }
    }

    // Without an active player this holds for every object, since other is never null here; the
    // cast below then sorts out what is no Character.
    if (canHitEnemy && other != player) {
        Log::info() << "We hit an enemy" << std::endl;
        auto* enemy = dynamic_cast<Character*>(other);
        if (enemy != nullptr) {
            Log::info() << "We hit an enemy character" << std::endl;
        }
        if (enemy != nullptr && !enemy->isDead()) {
            if (healthChange != 0) {
                // The returned health: a DEATH listener may have deleted the enemy.
                const double health = enemy->changeHealth(healthChange);
                Log::info() << "Changing enemy health: " << healthChange << " Current: " << health
                            << std::endl;
                healthChange = 0;
                collected = true;
            }
            // The enemy may be gone after the health change, so it is looked up before use; if it
            // is gone, manaChange keeps its amount.
            if (manaChange != 0 && LiveObjects::contains(enemy)) {
                enemy->changeMana(manaChange);
                manaChange = 0;
                collected = true;
            }
        }
    }

    // A pickup with both amounts at 0 stays where it is. Otherwise only z changes: (12, 3, 0)
    // becomes (12, 3, 5000).
    if (collected && removeAfterCollision) {
        const DVector3 position = getPosition();
        changePosition(position.x, position.y, COLLECTED_Z);
    }
}

} // namespace Lumbra
