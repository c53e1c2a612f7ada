/*
 * Keeps a map from effect type to emitter entry and hands entries out by type. addType gets each
 * entry from the virtual newEmitter, so a derived component decides what kind is stored while the
 * bookkeeping stays here.
 */
#include "presentation/ParticleComponent.h"

#include "core/ComponentFamily.h"
#include "presentation/ParticleComponentEmitter.h"

#include <utility>

namespace Lumbra {

ParticleComponent::ParticleComponent(std::string id) : GameObjectComponent(std::move(id)) {}

ParticleComponent::~ParticleComponent() = default;

std::string ParticleComponent::getFamily() const
{
    return ComponentFamily::PARTICLE;
}

std::unique_ptr<ParticleComponentEmitter>
ParticleComponent::newEmitter(const std::string& name) const
{
    return std::make_unique<ParticleComponentEmitter>(name);
}

void ParticleComponent::addType(const std::string& type, const std::string& templateName, double x,
                                double y, double z, bool startShown, double setting)
{
    // With component "fire" and type "smoke" the entry is named "fire_smokeemitter".
    std::unique_ptr<ParticleComponentEmitter> entry = newEmitter(getID() + "_" + type + "emitter");
    entry->setTemplate(templateName);
    entry->offset = DVector3(x, y, z);
    entry->startShown = startShown;
    entry->emitterSetting = setting;
    // The replaced entry goes now, with whatever it shows, so its names are free again.
    emitters[type] = std::move(entry);
}

void ParticleComponent::setEmitterSetting(const std::string& type, double value)
{
    // A type that was never added is ignored. The value is only stored here; an existing effect is
    // not touched.
    if (ParticleComponentEmitter* entry = getEmitter(type))
        entry->emitterSetting = value;
}

ParticleComponentEmitter* ParticleComponent::getEmitter(const std::string& type) const
{
    // Uses find because operator[] would insert a null entry for an unknown type.
    const auto found = emitters.find(type);
    return found == emitters.end() ? nullptr : found->second.get();
}

} // namespace Lumbra
