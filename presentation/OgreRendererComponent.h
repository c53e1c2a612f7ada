#pragma once

#include "core/DVector3.h"
#include "core/IRendererShape.h"
#include "presentation/RendererComponent.h"

#include <string>

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Lumbra {

class Event;

// Shows the mesh as an Ogre entity in a scene node of its own (named identifier + "Node"; the
// entity is named identifier), keeps the node on the owner's position and, when the owner has
// a physics component, on the physics actor's orientation.
//
// The component owns its node and entity and destroys them when it is destroyed. Whatever went
// first (the scene cleared, the parent node destroyed with its children, the scene manager or
// the root gone) is left alone then.
class OgreRendererComponent : public RendererComponent, public IRendererShape {
public:
    explicit OgreRendererComponent(std::string id);
    ~OgreRendererComponent() override;

    void beforeOwnerChange() override;
    void afterOwnerChange() override;

    // For objects that live directly in the scene (players): the node hangs under the root node.
    virtual void attachToScene(Ogre::SceneManager* sceneManager);
    // For objects of a level block: the node hangs under parent; positions are relative to it.
    virtual void attachUnderNode(Ogre::SceneNode* parent);
    // (0, 0, 0) means "not set": attaching leaves the node unscaled unless all three are
    // non-zero. Once the node exists the values are applied as they are, zeros included.
    virtual void setScale(double x, double y, double z);

    // Loads every mesh the resource groups hold, once at start-up, so that no frame loads one
    // when a level block first shows it. Returns how many were loaded.
    static int preloadMeshes();

    DVector3 getScale() const { return scale; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    Ogre::SceneNode* getSceneNode() const override { return sceneNode; }
    Ogre::Entity* getEntity() const override { return entity; }
    std::string getMesh() const override { return RendererComponent::getMesh(); }
    bool isAttachedUnderParent() const { return attachedUnderParent; }
    std::string getNodeName() const;

protected:
    // One diagnostic line on standard output for a content error; the operation is skipped.
    static void reportContentError(const std::string& line);

private:
    void positionChanged(Event* e);
    void orientationChanged(Event* e);

    // Both attach operations: nothing is created unless everything can be.
    void attach(Ogre::SceneManager* manager, Ogre::SceneNode* parent, const char* operation);
    void detach();
    void moveToOwner();

    Ogre::SceneManager* sceneManager = nullptr;
    std::string sceneManagerName; // to tell, at destruction, whether the manager still exists
    Ogre::SceneNode* sceneNode = nullptr;
    Ogre::Entity* entity = nullptr;
    DVector3 scale{0.0, 0.0, 0.0};
    bool attachedUnderParent = false;
};

} // namespace Lumbra
