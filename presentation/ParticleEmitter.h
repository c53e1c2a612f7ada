#pragma once

#include "core/GameObject.h"

#include <string>

namespace Lumbra {

class ParticleComponent;

// An object that is nothing but particle effects: it owns one particle component (identifier
// + "particleComponent") and forwards to it. Pointer trails and spell blasts are made of these.
class ParticleEmitter : public GameObject {
public:
    explicit ParticleEmitter(std::string id);
    ~ParticleEmitter() override;

    virtual void addType(const std::string& type, const std::string& templateName, double x,
                         double y, double z, bool startShown, double setting);
    virtual void start(const std::string& type);
    virtual void replay(const std::string& type);
    virtual void stop(const std::string& type);
    virtual void stopAll();
    virtual void startAll();
    virtual void setEmitterSetting(const std::string& type, double value);

    // Looked up each time: content may have put another particle component in its place.
    ParticleComponent* getParticleComponent() const;
};

} // namespace Lumbra
