#pragma once

#include "core/GameObject.h"

#include <map>
#include <string>

namespace Lumbra {

class Event;

// A game object with health, mana and lives. Every change is raised on the character itself as a
// CharacterChangedEvent. A character and the active player hurt each other when they collide.
// Death is final: a dead character raises DEATH once, takes no more hits and hurts nobody.
class Character : public GameObject {
public:
    explicit Character(std::string id);
    ~Character() override;

    // Sets the maximum too.
    virtual void setHealth(double value);
    virtual double getHealth() const;
    // Health never rises above the maximum. At 0 or below the character loses a life and
    // respawns with full health and mana, or on its last life dies and gives its mana bonus to
    // the active player. Returns the new health.
    virtual double changeHealth(double delta);

    // Sets the maximum too.
    virtual void setMana(double value);
    virtual double getMana() const;
    // Mana never rises above the maximum but may go below zero. Returns the new mana.
    virtual double changeMana(double delta);

    virtual void setAttackDamage(double damage);
    virtual double getAttackDamage() const;
    // Mana the active player gets when this character dies.
    virtual void setManaBonus(double bonus);
    // A hit on this body part costs damage, whatever the attacker's damage.
    virtual void setSpecialOwnDamage(const std::string& part, double damage);
    virtual void setLives(int lives);
    // Nothing while respawning or dead.
    virtual void takeHit(const std::string& part, double damage);

    double getMaxHealth() const { return maxHealth; }
    double getMaxMana() const { return maxMana; }
    double getManaBonus() const { return manaBonus; }
    int getLives() const { return lives; }
    bool isRespawning() const { return respawning; }
    bool isDead() const { return dead; }

private:
    void collisionStarted(Event* e);
    void raiseChange(const std::string& type, double value);

    double maxHealth = 100;
    double health = 100;
    double maxMana = 100;
    double mana = 100;
    double attackDamage = 1;
    int lives = 3;
    double manaBonus = 0;
    bool respawning = false;
    bool dead = false;
    std::map<std::string, double> specialOwnDamage;
};

} // namespace Lumbra
