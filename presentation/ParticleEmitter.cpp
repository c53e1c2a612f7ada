/*
 * Wraps a single particle component in a game object and passes effect calls on to it. The
 * constructor adds an OgreParticleComponent, but the forwarding methods go through
 * getParticleComponent, which finds whatever is stored under the particle family at that moment.
 * When it finds none, a call does nothing.
 */
#include "presentation/ParticleEmitter.h"

#include "core/ComponentFamily.h"
#include "presentation/OgreParticleComponent.h"

#include <utility>

namespace Lumbra {

// The identifier is copied to the base, not moved, because the body needs it again.
ParticleEmitter::ParticleEmitter(std::string id) : GameObject(id)
{
    // An object "trail" gets the component "trailparticleComponent".
    addGOC(new OgreParticleComponent(id + "particleComponent"));
}

ParticleEmitter::~ParticleEmitter() = default;

ParticleComponent* ParticleEmitter::getParticleComponent() const
{
    // The cast also gives null when the stored component is of another class, so callers have one
    // case to check.
    return dynamic_cast<ParticleComponent*>(getComponent(ComponentFamily::PARTICLE));
}

void ParticleEmitter::addType(const std::string& type, const std::string& templateName, double x,
                              double y, double z, bool startShown, double setting)
{
    if (ParticleComponent* particles = getParticleComponent())
        particles->addType(type, templateName, x, y, z, startShown, setting);
}

void ParticleEmitter::start(const std::string& type)
{
    if (ParticleComponent* particles = getParticleComponent())
        particles->start(type);
}

void ParticleEmitter::replay(const std::string& type)
{
    if (ParticleComponent* particles = getParticleComponent())
        particles->replay(type);
}

void ParticleEmitter::stop(const std::string& type)
{
    if (ParticleComponent* particles = getParticleComponent())
        particles->stop(type);
}

void ParticleEmitter::stopAll()
{
    if (ParticleComponent* particles = getParticleComponent())
        particles->stopAll();
}

void ParticleEmitter::startAll()
{
    if (ParticleComponent* particles = getParticleComponent())
        particles->startAll();
}

void ParticleEmitter::setEmitterSetting(const std::string& type, double value)
{
    // Goes to the component's stored entry, so it has the same effect as setting it there
    // directly.
    if (ParticleComponent* particles = getParticleComponent())
        particles->setEmitterSetting(type, value);
}

} // namespace Lumbra
