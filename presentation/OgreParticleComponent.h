#pragma once

#include "presentation/ParticleComponent.h"

#include <string>

namespace Ogre {
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Lumbra {

class Event;

// Shows the effects as Ogre particle systems under a node of the component's own (identifier +
// "ParticleNode"). With a renderer on the owner that node hangs under the renderer's node and
// moves with the object; without one it hangs under the given parent at the owner's position.
// A new life on the owner ("LIFE_EARNED") starts the "newLife" effect over.
class OgreParticleComponent : public ParticleComponent {
public:
    explicit OgreParticleComponent(std::string id);
    ~OgreParticleComponent() override;

    void beforeOwnerChange() override;
    void afterOwnerChange() override;

    void start(const std::string& type) override;
    void stop(const std::string& type) override;
    void startAll() override;
    void stopAll() override;
    void replay(const std::string& type) override;
    // Attaching again takes down the first attach's nodes and effects and builds them anew.
    // Without a renderer and without parent there is nowhere to attach: nothing happens.
    void attachToNode(Ogre::SceneNode* parent) override;

    Ogre::SceneNode* getParticleNode() const { return particleNode; }

protected:
    std::unique_ptr<ParticleComponentEmitter> newEmitter(const std::string& name) const override;

private:
    void lifeEarned(Event* e);
    void detach();

    Ogre::SceneManager* sceneManager = nullptr;
    std::string sceneManagerName;
    Ogre::SceneNode* particleNode = nullptr;
};

} // namespace Lumbra
