/*
 * Manages an owner's named particle emitters under one scene node of its own. attachToNode creates
 * that node below the renderer's node, or below the given parent if there is none, and hangs the
 * emitters on it; start, stop and replay then act on emitters by name. A life earned by the owner
 * shows and restarts the "newLife" emitter. Teardown runs from the emitters to the node, and copes
 * with a scene that has already gone.
 */
#include "presentation/OgreParticleComponent.h"

#include "core/CharacterChangedEvent.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "presentation/OgreParticleComponentEmitter.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/OgreSceneLife.h"

#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <utility>

namespace Lumbra {

OgreParticleComponent::OgreParticleComponent(std::string id) : ParticleComponent(std::move(id)) {}

OgreParticleComponent::~OgreParticleComponent()
{
    if (GameObject* owner = getOwner())
        owner->removeEventListenersOf(this);
    // The entries' nodes hang under ours: they go first.
    emitters.clear();
    detach();
}

std::unique_ptr<ParticleComponentEmitter>
OgreParticleComponent::newEmitter(const std::string& name) const
{
    return std::make_unique<OgreParticleComponentEmitter>(name);
}

void OgreParticleComponent::beforeOwnerChange()
{
    if (GameObject* owner = getOwner())
        owner->removeEventListenersOf(this);
}

void OgreParticleComponent::afterOwnerChange()
{
    if (GameObject* owner = getOwner())
        owner->addEventListener(CharacterChangedEvent::LIFE_EARNED, this,
                                &OgreParticleComponent::lifeEarned);
}

void OgreParticleComponent::lifeEarned(Event*)
{
    start("newLife");
    // Showing alone would not restart an effect that is already visible, so it is also recreated.
    replay("newLife");
}

void OgreParticleComponent::start(const std::string& type)
{
    // A type with no emitter is ignored, so callers need not know which effects the content
    // defines.
    if (ParticleComponentEmitter* entry = getEmitter(type))
        entry->show();
}

void OgreParticleComponent::stop(const std::string& type)
{
    if (ParticleComponentEmitter* entry = getEmitter(type))
        entry->hide();
}

void OgreParticleComponent::startAll()
{
    for (auto& typed : emitters)
        typed.second->show();
}

void OgreParticleComponent::stopAll()
{
    for (auto& typed : emitters)
        typed.second->hide();
}

void OgreParticleComponent::replay(const std::string& type)
{
    if (ParticleComponentEmitter* entry = getEmitter(type))
        entry->recreate();
}

void OgreParticleComponent::attachToNode(Ogre::SceneNode* parent)
{
    GameObject* owner = getOwner();
    Ogre::SceneNode* rendererNode = nullptr;
    if (owner)
        if (auto* renderer = dynamic_cast<OgreRendererComponent*>(
                owner->getComponent(ComponentFamily::RENDERER)))
            rendererNode = renderer->getSceneNode();
    Ogre::SceneNode* under = rendererNode ? rendererNode : parent;
    // Without a place to attach, the call returns before the teardown below and any earlier
    // attachment stays.
    if (!under)
        return;

    // The cast needs entries made by newEmitter. They let go of the old node before detach
    // destroys it, and that must happen before a new node takes the same name, which Ogre requires
    // to be unique in a scene manager.
    for (auto& typed : emitters)
        static_cast<OgreParticleComponentEmitter*>(typed.second.get())->detach();
    detach();

    sceneManager = under->getCreator();
    // Kept as a copy so that detach can check on the manager without reading from one that may be
    // gone.
    sceneManagerName = sceneManager->getName();
    particleNode = under->createChildSceneNode(getID() + "ParticleNode", Ogre::Vector3::ZERO,
                                               Ogre::Quaternion::IDENTITY);
    // The entries' offsets are relative to this node, which stands where the owner stands.
    if (!rendererNode && owner) {
        // Under the renderer's node the offset stays zero, as that node already carries the
        // placement; the owner's position is copied only here, once, at attachment.
        const DVector3 p = owner->getPosition();
        particleNode->setPosition(static_cast<Ogre::Real>(p.x), static_cast<Ogre::Real>(p.y),
                                  static_cast<Ogre::Real>(p.z));
    }
    for (auto& typed : emitters)
        typed.second->attachUnder(particleNode);
}

void OgreParticleComponent::detach()
{
    // The members are cleared before the checks, so a second detach finds no node to destroy.
    Ogre::SceneNode* node = particleNode;
    Ogre::SceneManager* manager = sceneManager;
    particleNode = nullptr;
    sceneManager = nullptr;
    if (OgreSceneLife::managerAlive(sceneManagerName, manager) &&
        OgreSceneLife::nodeAlive(manager, getID() + "ParticleNode", node))
        OgreSceneLife::destroyNode(manager, node);
}

} // namespace Lumbra
