/*
 * Puts one particle effect into an Ogre scene and takes it out again. attachUnder creates a child
 * node, fills it through createSystem and applies the offset and starting visibility; show, hide
 * and recreate then work on that system. The scene can be destroyed independently, so the
 * manager's name is kept beside the pointers, and recreate and detach ask OgreSceneLife before
 * touching them. detach serves both the destructor and a repeated attach.
 */
#include "presentation/OgreParticleComponentEmitter.h"

#include "base/Log.h"
#include "presentation/OgreSceneLife.h"

#include <OGRE/OgreParticleEmitter.h>
#include <OGRE/OgreParticleSystem.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <utility>

namespace Lumbra {

OgreParticleComponentEmitter::OgreParticleComponentEmitter(std::string emitterName)
    : ParticleComponentEmitter(std::move(emitterName))
{}

OgreParticleComponentEmitter::~OgreParticleComponentEmitter()
{
    detach();
}

void OgreParticleComponentEmitter::show()
{
    if (particleSystem)
        particleSystem->setVisible(true);
}

void OgreParticleComponentEmitter::hide()
{
    if (particleSystem)
        particleSystem->setVisible(false);
}

Ogre::ParticleSystem* OgreParticleComponentEmitter::createSystem()
{
    Ogre::ParticleSystem* system = nullptr;
    try {
        system = sceneManager->createParticleSystem(emitterName, templateName);
    } catch (const Ogre::Exception& e) {
        Log::warning() << "OgreParticleComponentEmitter : " << emitterName << " : template \""
                       << templateName << "\" could not be used (" << e.getDescription()
                       << "); no effect" << std::endl;
        return nullptr;
    }
    // The rate goes to the system's first emitter only; further emitters keep the template's
    // rates. A setting of 20 gives emitter 0 a rate of 20, while -1 leaves it alone. Since it is
    // read here, a changed setting shows at the next attach or recreate.
    if (emitterSetting != UNSET && system->getNumEmitters() > 0)
        system->getEmitter(0)->setEmissionRate(static_cast<Ogre::Real>(emitterSetting));
    return system;
}

bool OgreParticleComponentEmitter::sceneStillHas(const Ogre::SceneNode* node) const
{
    return OgreSceneLife::managerAlive(sceneManagerName, sceneManager) &&
        OgreSceneLife::nodeAlive(sceneManager, emitterName + "Node", node);
}

void OgreParticleComponentEmitter::attachUnder(Ogre::SceneNode* node)
{
    // Must come first: the node and system names are fixed per entry, and Ogre refuses a second
    // one of the same name. A null node therefore amounts to a plain detach.
    detach();
    if (!node)
        return;
    sceneManager = node->getCreator();
    sceneManagerName = sceneManager->getName();
    effectNode = node->createChildSceneNode(emitterName + "Node", Ogre::Vector3::ZERO,
                                            Ogre::Quaternion::IDENTITY);
    particleSystem = createSystem();
    if (particleSystem)
        effectNode->attachObject(particleSystem);
    effectNode->setPosition(static_cast<Ogre::Real>(offset.x), static_cast<Ogre::Real>(offset.y),
                            static_cast<Ogre::Real>(offset.z));
    if (startShown)
        show();
    else
        hide();
}

void OgreParticleComponentEmitter::recreate()
{
    if (!particleSystem || !sceneStillHas(effectNode))
        return;
    const bool visible = particleSystem->getVisible();
    // The old system has to be gone before createSystem runs, as the new one takes the same name.
    // If creation fails, the node stays without an effect.
    effectNode->detachObject(particleSystem);
    sceneManager->destroyParticleSystem(particleSystem);
    particleSystem = createSystem();
    if (!particleSystem)
        return;
    effectNode->attachObject(particleSystem);
    particleSystem->setVisible(visible);
}

void OgreParticleComponentEmitter::detach()
{
    // The fields are cleared before anything is destroyed, so a second call finds a null manager
    // and stops at the check below.
    Ogre::SceneManager* manager = sceneManager;
    Ogre::SceneNode* node = effectNode;
    Ogre::ParticleSystem* system = particleSystem;
    sceneManager = nullptr;
    effectNode = nullptr;
    particleSystem = nullptr;
    if (!OgreSceneLife::managerAlive(sceneManagerName, manager))
        return;
    if (OgreSceneLife::nodeAlive(manager, emitterName + "Node", node))
        OgreSceneLife::destroyNode(manager, node);
    // Checked apart from the node, because the system can outlive it. Comparing the pointer too
    // spares another system that now bears the name.
    if (system && manager->hasParticleSystem(emitterName) &&
        manager->getParticleSystem(emitterName) == system)
        manager->destroyParticleSystem(system);
}

} // namespace Lumbra
