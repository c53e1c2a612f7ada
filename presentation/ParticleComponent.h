#pragma once

#include "core/GameObjectComponent.h"

#include <map>
#include <memory>
#include <string>

namespace Ogre {
class SceneNode;
}

namespace Lumbra {

class ParticleComponentEmitter;

// Named particle effects of a game object, one entry per effect type; stored under the family
// "Lumbra::ParticleComponent". This base only keeps the entries; OgreParticleComponent shows
// them once attached.
class ParticleComponent : public GameObjectComponent {
public:
    explicit ParticleComponent(std::string id);
    ~ParticleComponent() override;

    std::string getFamily() const override;

    // (x, y, z): the effect's place relative to the component's node. setting: the emission
    // rate the effect starts with, -1 for the template's own. A type added again replaces
    // its entry; entries added after attaching show at the next attach.
    virtual void addType(const std::string& type, const std::string& templateName, double x,
                         double y, double z, bool startShown, double setting);
    virtual void setEmitterSetting(const std::string& type, double value);
    virtual void start(const std::string&) {}
    virtual void stop(const std::string&) {}
    virtual void startAll() {}
    virtual void stopAll() {}
    virtual void replay(const std::string&) {}
    virtual void attachToNode(Ogre::SceneNode*) {}

    // None for a type that was never added.
    ParticleComponentEmitter* getEmitter(const std::string& type) const;

protected:
    virtual std::unique_ptr<ParticleComponentEmitter> newEmitter(const std::string& name) const;

    std::map<std::string, std::unique_ptr<ParticleComponentEmitter>> emitters;
};

} // namespace Lumbra
