#pragma once

#include "core/DVector3.h"

#include <string>

namespace Ogre {
class SceneNode;
}

namespace Lumbra {

// One effect of a particle component: which template it shows, where relative to the
// component's node, whether it shows at once, and the emission rate it overrides (-1: the
// template's own). This plain entry only remembers; OgreParticleComponentEmitter shows it.
class ParticleComponentEmitter {
public:
    static constexpr double UNSET = -1.0;

    explicit ParticleComponentEmitter(std::string emitterName);
    virtual ~ParticleComponentEmitter();
    ParticleComponentEmitter(const ParticleComponentEmitter&) = delete;
    ParticleComponentEmitter& operator=(const ParticleComponentEmitter&) = delete;

    virtual void show() {}
    virtual void hide() {}
    virtual void recreate() {}
    virtual std::string getTemplate() const { return templateName; }
    virtual void setTemplate(const std::string& name) { templateName = name; }
    virtual void attachUnder(Ogre::SceneNode*) {}

    std::string templateName;
    DVector3 offset{0.0, 0.0, 0.0};
    std::string emitterName;
    double emitterSetting = UNSET;
    bool startShown = true;
};

} // namespace Lumbra
