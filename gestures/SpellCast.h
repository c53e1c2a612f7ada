#pragma once
// What a spell's script may do while it is cast ("SpellCast" in Lua): where the stroke began and
// ended in the world, what is near a point, pushes, deaths, sounds, effects and objects made in
// the level block under a point. Spells are content; this is their whole reach into the game.
#include "gestures/GestureCapture.h"

#include <string>
#include <vector>

namespace Lumbra {

class Character;
class GameObject;

class SpellCast {
public:
    using WorldPoint = GestureCapture::WorldPoint;

    explicit SpellCast(GestureCapture& capture) : capture(capture) {}

    // The caster: the level's active player.
    Character* player() const;
    WorldPoint strokeStart() const;
    WorldPoint strokeEnd() const;
    // The point in the level block under it; not hit when no block is there.
    WorldPoint inBlock(const WorldPoint& at) const;
    // What stands within radius of the point, nearest block first; none when the point misses.
    std::vector<GameObject*> objectsNear(const WorldPoint& at, int radius) const;

    bool isActivePlayer(GameObject* object) const;
    bool isCharacter(GameObject* object) const;
    bool hasBody(GameObject* object) const;
    bool isRagdoll(GameObject* object) const;
    // Where the object stands in its block.
    double xOf(GameObject* object) const;

    // A force of (x, y) for each unit of the body's mass; nothing without a body.
    void push(GameObject* object, double x, double y);
    void kill(GameObject* object);
    void pop(GameObject* object);
    // The watcher's body hears when it touches the other object.
    void watchTouches(GameObject* watcher, GameObject* other);
    void playSound(const std::string& name);
    // Moves the spells' blast emitter to the point and plays its effect of that type again.
    void replayEffect(const std::string& effect, const WorldPoint& at);
    // An object of the kind in the block under the point, at (dx, dy) from it, named after the
    // block, namePart and the spell counter (which then counts on); null when the point misses,
    // no block is there or the kind cannot be made.
    GameObject* makeInBlockUnder(const std::string& kind, const std::string& namePart,
                                 const WorldPoint& at, double dx, double dy);
    // A line in the game's log.
    void say(const std::string& text);

private:
    GestureCapture& capture;
};

} // namespace Lumbra
