#pragma once

#include "presentation/ParticleComponentEmitter.h"

#include <string>

namespace Ogre {
class ParticleSystem;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Lumbra {

// An effect entry shown as an Ogre particle system (named emitterName) in a node of its own
// (emitterName + "Node"). Destroying the entry destroys both, unless the scene took them first.
class OgreParticleComponentEmitter : public ParticleComponentEmitter {
public:
    explicit OgreParticleComponentEmitter(std::string emitterName);
    ~OgreParticleComponentEmitter() override;

    void show() override;
    void hide() override;
    // Starts the effect over from its template, keeping its visibility: for effects that run
    // once and stop.
    void recreate() override;
    // A second attach first takes down what the first made.
    void attachUnder(Ogre::SceneNode* node) override;
    void detach();

    Ogre::SceneNode* getEffectNode() const { return effectNode; }
    Ogre::ParticleSystem* getParticleSystem() const { return particleSystem; }

private:
    Ogre::ParticleSystem* createSystem();
    bool sceneStillHas(const Ogre::SceneNode* node) const;

    Ogre::SceneManager* sceneManager = nullptr;
    std::string sceneManagerName;
    Ogre::SceneNode* effectNode = nullptr;
    Ogre::ParticleSystem* particleSystem = nullptr;
};

} // namespace Lumbra
