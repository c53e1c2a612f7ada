/*
 * Carries out what a spell's script asks for by passing it on to the level, the physics bodies,
 * the sound manager, the blast emitter or the object factory. It keeps no state of its own: the
 * level, the stroke and the object counter are read from the GestureCapture at each call. Objects
 * coming from a script go through live first, while missing levels, blocks or services mostly lead
 * to an empty result or no action.
 */
#include "gestures/SpellCast.h"

#include "base/Log.h"
#include "core/Character.h"
#include "core/CharacterChangedEvent.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/GestureEvent.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelBlock.h"
#include "physics/PhysicsComponent.h"
#include "physics/RagdollComponent.h"
#include "presentation/ParticleComponent.h"
#include "presentation/SoundManager.h"
#include "script/IObjectFactoryImp.h"
#include "script/LiveCall.h"
#include "script/ObjectFactory.h"

#include <OGRE/OgreSceneNode.h>

namespace Lumbra {

namespace {
// Scripts may keep an object past the cast; the engine may have destroyed it since.
GameObject* live(GameObject* object)
{
    // Null is refused first, so LiveCheck is asked about real pointers only.
    if (!object)
        throw ScriptError("a game object is needed here, not nil");
    LiveCheck::require(object);
    return object;
}

// The block of the streamed level under a point of the field; none when the point misses.
OgreLevelBlock* blockUnder(const GestureCapture& capture, const SpellCast::WorldPoint& at)
{
    // dynamic_cast turns a null pointer into null, so having no level and having a level of
    // another type both end in no block.
    auto* level = dynamic_cast<OgreLevel*>(capture.getLevel());
    return at.hit && level ? dynamic_cast<OgreLevelBlock*>(level->getBlockAt(at.x)) : nullptr;
}

// Null means that the object has no physics component; a nil or destroyed object is stopped in
// live before the lookup.
PhysicsComponent* bodyOf(GameObject* object)
{
    return dynamic_cast<PhysicsComponent*>(live(object)->getComponent(ComponentFamily::PHYSICS));
}
} // namespace

Character* SpellCast::player() const
{
    Level* level = capture.getLevel();
    // An active player that is not a Character also gives null.
    return level ? dynamic_cast<Character*>(level->getActivePlayer()) : nullptr;
}

SpellCast::WorldPoint SpellCast::strokeStart() const
{
    return capture.screenToWorld(capture.getStrokeStart());
}

SpellCast::WorldPoint SpellCast::strokeEnd() const
{
    return capture.screenToWorld(capture.getStrokeEnd());
}

SpellCast::WorldPoint SpellCast::inBlock(const WorldPoint& at) const
{
    OgreLevelBlock* block = blockUnder(capture, at);
    if (!block)
        return WorldPoint();
    // Subtracting the block's origin turns field coordinates into block coordinates: x 1250 in a
    // block that starts at 1000 becomes 250. Fractions are cut off toward zero.
    const DVector3 origin = block->getPosition();
    WorldPoint result;
    result.x = static_cast<int>(at.x - origin.x);
    result.y = static_cast<int>(at.y - origin.y);
    result.hit = true;
    return result;
}

std::vector<GameObject*> SpellCast::objectsNear(const WorldPoint& at, int radius) const
{
    auto* level = dynamic_cast<OgreLevel*>(capture.getLevel());
    if (!level || !at.hit)
        return {};
    std::vector<GameObject*> found;
    for (GameObject* o : level->getObjectsInRadius(radius, DVector3(at.x, at.y, 0)))
        if (o)
            found.push_back(o);
    return found;
}

bool SpellCast::isActivePlayer(GameObject* object) const
{
    Level* level = capture.getLevel();
    // Without a level the answer is false before live looks at the object, so a nil raises no
    // script error in that case.
    return level && live(object) == level->getActivePlayer();
}

bool SpellCast::isCharacter(GameObject* object) const
{
    return dynamic_cast<Character*>(live(object)) != nullptr;
}

bool SpellCast::hasBody(GameObject* object) const
{
    return bodyOf(object) != nullptr;
}

bool SpellCast::isRagdoll(GameObject* object) const
{
    // A ragdoll is found in the same PHYSICS place as other bodies, so whatever is a ragdoll also
    // passes hasBody.
    return dynamic_cast<RagdollComponent*>(bodyOf(object)) != nullptr;
}

double SpellCast::xOf(GameObject* object) const
{
    return live(object)->getPosition().x;
}

void SpellCast::push(GameObject* object, double x, double y)
{
    if (PhysicsComponent* body = bodyOf(object)) {
        // Scaling by mass gives light and heavy bodies the same acceleration: with x = 5, a mass
        // of 80 gets a force of 400 and a mass of 2 gets 10.
        const double m = body->getMass();
        body->addForce(DVector3(x * m, y * m, 0));
    }
}

void SpellCast::kill(GameObject* object)
{
    // The death is announced as an event; the object itself is not deleted here.
    live(object)->raise(new CharacterChangedEvent(CharacterChangedEvent::DEATH, 0), true);
}

void SpellCast::pop(GameObject* object)
{
    live(object)->raise(new GestureEvent(GestureEvent::POP), true);
}

void SpellCast::watchTouches(GameObject* watcher, GameObject* other)
{
    // Called for its check alone, and ahead of the body lookup, so that a bad other raises a
    // script error even when the watcher has no body.
    live(other);
    // Only objects with a body hear of touches.
    if (PhysicsComponent* body = bodyOf(watcher))
        body->notifyOnCollisionWith(other);
}

void SpellCast::playSound(const std::string& name)
{
    if (SoundManager* sounds = SoundManager::getSingletonPtr())
        sounds->playSound(name);
}

void SpellCast::replayEffect(const std::string& effect, const WorldPoint& at)
{
    // The node moves before the replay, so that the effect starts at the new point.
    if (Ogre::SceneNode* node = capture.getBlastNode())
        node->setPosition(Ogre::Real(at.x), Ogre::Real(at.y), 0);
    if (GameObject* blast = capture.getBlastObject())
        if (auto* particles =
                dynamic_cast<ParticleComponent*>(blast->getComponent(ComponentFamily::PARTICLE)))
            particles->replay(effect);
}

GameObject* SpellCast::makeInBlockUnder(const std::string& kind, const std::string& namePart,
                                        const WorldPoint& at, double dx, double dy)
{
    OgreLevelBlock* block = blockUnder(capture, at);
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    if (!block || !factory || !factory->imp)
        return nullptr;
    // The counter goes into the name twice: block "b1", namePart "_box_" and counter 7 give
    // "b1_box_77".
    const std::string n = std::to_string(capture.getObjectCounter());
    GameObject* object = factory->imp->getGameObject(kind, block->getID() + namePart + n + n);
    if (!object)
        return nullptr;
    OgreLevelBlock::attachObject(block, object);
    const DVector3 origin = block->getPosition();
    // The position is relative to the block the object was attached to: at.x 1250, origin 1000 and
    // dx 20 give 270.
    object->changePosition(at.x - origin.x + dx, at.y - origin.y + dy, 0);
    // Counted on only after success, so a failed attempt leaves its number to the next one.
    capture.setObjectCounter(capture.getObjectCounter() + 1);
    return object;
}

void SpellCast::say(const std::string& text)
{
    Log::info() << text << std::endl;
}

} // namespace Lumbra
