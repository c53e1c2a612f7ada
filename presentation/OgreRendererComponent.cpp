/*
 * Creates, moves and destroys the scene node and entity that show a mesh for a game object. Both
 * public attach calls end in attach, which builds the entity, then the node, and stores them only
 * when both exist. From then on the owner's position and orientation events, subscribed to in
 * afterOwnerChange, drive the node. detach undoes the attach from the destructor, asking
 * OgreSceneLife what still exists. The mesh has to be set before attaching, while the scale may
 * come before or after.
 */
#include "presentation/OgreRendererComponent.h"

#include "base/Log.h"
#include "core/ComponentFamily.h"
#include "core/Event.h"
#include "core/GameObject.h"
#include "core/IPhysicsOrientation.h"
#include "core/OrientationChangedEvent.h"
#include "core/PositionChangedEvent.h"
#include "presentation/OgreSceneLife.h"

#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <algorithm>
#include <utility>

namespace Lumbra {

namespace {

// Ogre's descriptions may span lines; a diagnostic is one line.
std::string oneLine(std::string text)
{
    // Only line feeds are replaced: "a\nb" becomes "a b".
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

} // namespace

OgreRendererComponent::OgreRendererComponent(std::string id) : RendererComponent(std::move(id)) {}

OgreRendererComponent::~OgreRendererComponent()
{
    // Deleted while still owned: take our listeners off the owner, which outlives us.
    if (GameObject* owner = getOwner()) {
        owner->removeEventListenersOf(this);
    }
    detach();
}

void OgreRendererComponent::beforeOwnerChange()
{
    if (GameObject* owner = getOwner()) {
        // Runs while getOwner still gives the old owner; afterwards its listeners could no longer
        // be reached from here.
        owner->removeEventListenersOf(this);
    }
}

void OgreRendererComponent::afterOwnerChange()
{
    // Only subscribes. A node that already exists keeps its place until the next position event.
    GameObject* owner = getOwner();
    if (owner == nullptr) {
        return;
    }
    owner->addEventListener(PositionChangedEvent::POSITION_CHANGED, this,
                            &OgreRendererComponent::positionChanged);
    owner->addEventListener(OrientationChangedEvent::ORIENTATION_CHANGED, this,
                            &OgreRendererComponent::orientationChanged);
}

void OgreRendererComponent::attachToScene(Ogre::SceneManager* manager)
{
    attach(manager, nullptr, "attachToScene");
}

void OgreRendererComponent::attachUnderNode(Ogre::SceneNode* parent)
{
    if (parent == nullptr) {
        reportContentError("OgreRendererComponent::attachUnderNode : " + getID() +
                           " : no parent node given; not attached");
        return;
    }
    // Taking the manager from the parent guarantees that the entity and both nodes belong to the
    // same scene.
    attach(parent->getCreator(), parent, "attachUnderNode");
}

void OgreRendererComponent::setScale(double x, double y, double z)
{
    // Remembered even without a node, so that attach can apply it later.
    scale = DVector3(x, y, z);
    if (sceneNode != nullptr) {
        sceneNode->setScale(Ogre::Real(x), Ogre::Real(y), Ogre::Real(z));
    }
}

std::string OgreRendererComponent::getNodeName() const
{
    return getID() + "Node";
}

void OgreRendererComponent::reportContentError(const std::string& line)
{
    Log::info() << oneLine(line) << std::endl;
}

void OgreRendererComponent::positionChanged(Event*)
{
    moveToOwner();
}

void OgreRendererComponent::orientationChanged(Event* e)
{
    // Our own turns (a character facing the other way) are already on the node.
    if (e->getSource() == static_cast<EventDispatcher*>(this)) {
        return;
    }
    GameObject* owner = getOwner();
    if (sceneNode == nullptr || owner == nullptr) {
        return;
    }
    // Physics components that can report their actor implement IPhysicsOrientation.
    const auto* physics =
        dynamic_cast<const IPhysicsOrientation*>(owner->getComponent(ComponentFamily::PHYSICS));
    Ogre::Quaternion orientation;
    // The quaternion is used only when the physics component reports success; otherwise the node
    // keeps the orientation it has.
    if (physics != nullptr && physics->getActorGlobalOrientation(orientation)) {
        sceneNode->setOrientation(orientation);
    }
}

void OgreRendererComponent::attach(Ogre::SceneManager* manager, Ogre::SceneNode* parent,
                                   const char* operation)
{
    const std::string where = std::string("OgreRendererComponent::") + operation + " : " + getID();
    // A second attach is refused here rather than replacing the first, so the existing node and
    // entity stay as they are.
    if (sceneNode != nullptr) {
        reportContentError(where + " : already attached as node \"" + getNodeName() +
                           "\"; attach ignored");
        return;
    }
    if (manager == nullptr) {
        reportContentError(where + " : no scene manager given; not attached");
        return;
    }
    const std::string mesh = getMesh();
    if (mesh.empty()) {
        reportContentError(where + " : no mesh set; not attached");
        return;
    }

    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    // Has to be asked before createEntity, which registers the mesh resource itself. Afterwards a
    // mesh known earlier could not be told from one left by the failed load.
    const bool meshWasKnown = meshes.resourceExists(mesh);
    Ogre::Entity* newEntity = nullptr;
    try {
        // The entity comes first because it is the likelier step to fail, on a missing or broken
        // mesh, and then no node needs undoing. An entity name already taken in the scene also
        // ends in the catch below.
        newEntity = manager->createEntity(getID(), mesh);
    } catch (const Ogre::Exception& error) {
        // A failed load leaves an empty mesh resource behind; it was not there before.
        if (!meshWasKnown && meshes.resourceExists(mesh)) {
            meshes.remove(mesh);
        }
        reportContentError(where + " : mesh \"" + mesh + "\" could not be used (" +
                           error.getDescription() + "); not attached");
        return;
    }

    Ogre::SceneNode* newNode = nullptr;
    try {
        Ogre::SceneNode* under = parent != nullptr ? parent : manager->getRootSceneNode();
        newNode = under->createChildSceneNode(getNodeName());
    } catch (const Ogre::Exception& error) {
        // The entity is not yet stored in a field, so detach would never find it; it has to be
        // destroyed here. This also frees its name for a later attempt.
        manager->destroyEntity(newEntity);
        reportContentError(where + " : mesh \"" + mesh + "\" : node \"" + getNodeName() +
                           "\" could not be created (" + error.getDescription() +
                           "); not attached");
        return;
    }
    newNode->attachObject(newEntity);

    // Nothing was stored up to this point, so every failure above leaves the component unattached
    // and attach may be called again.
    sceneManager = manager;
    sceneManagerName = manager->getName();
    sceneNode = newNode;
    entity = newEntity;
    attachedUnderParent = parent != nullptr;

    // Needs sceneNode to be set already, since moveToOwner does nothing without it. It gives the
    // node its starting place without waiting for a position event.
    moveToOwner();
    // A single zero skips the whole scale: (2, 2, 0) leaves the node at Ogre's default of 1 on
    // each axis, while (2, 2, 2) doubles it.
    if (scale.x != 0.0 && scale.y != 0.0 && scale.z != 0.0) {
        sceneNode->setScale(Ogre::Real(scale.x), Ogre::Real(scale.y), Ogre::Real(scale.z));
    }
}

void OgreRendererComponent::detach()
{
    if (sceneManager == nullptr) {
        return; // never attached: the scene is not ours to touch
    }
    Ogre::SceneManager* manager = sceneManager;
    Ogre::SceneNode* node = sceneNode;
    Ogre::Entity* ownEntity = entity;
    sceneManager = nullptr;
    sceneNode = nullptr;
    entity = nullptr;

    // Whatever was destroyed behind our back (the scene cleared, the manager gone) is left alone.
    if (!OgreSceneLife::managerAlive(sceneManagerName, manager)) {
        return;
    }
    // Node and entity are checked separately, since either may have gone without the other. Both
    // answers are taken before anything is destroyed.
    const bool nodeAlive = OgreSceneLife::nodeAlive(manager, getNodeName(), node);
    const bool entityAlive =
        manager->hasEntity(getID()) && manager->getEntity(getID()) == ownEntity;

    // The order matters: the entity is taken off the node before it is destroyed, and the node
    // goes last, when nothing is attached to it.
    if (nodeAlive) {
        node->detachAllObjects();
    }
    if (entityAlive) {
        manager->destroyEntity(ownEntity);
    }
    if (nodeAlive) {
        // Only our node: nodes that others hung under it stay theirs to destroy.
        manager->destroySceneNode(node);
    }
}

void OgreRendererComponent::moveToOwner()
{
    GameObject* owner = getOwner();
    // Position events can arrive before the component is attached, and attaching is possible
    // without an owner; both cases end here.
    if (sceneNode == nullptr || owner == nullptr) {
        return;
    }
    const DVector3 position = owner->getPosition();
    sceneNode->setPosition(Ogre::Real(position.x), Ogre::Real(position.y), Ogre::Real(position.z));
}

int OgreRendererComponent::preloadMeshes()
{
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    Ogre::MeshManager* meshes = Ogre::MeshManager::getSingletonPtr();
    // Without Ogre's managers there is nothing to load, so the count is zero.
    if (!groups || !meshes)
        return 0;
    int loaded = 0;
    for (const std::string& group : groups->getResourceGroups()) {
        const Ogre::StringVectorPtr names = groups->findResourceNames(group, "*.mesh");
        for (const std::string& name : *names) {
            try {
                // The count rises only after load returns, so a mesh that throws is left out and
                // the loop goes on: ten names with two failures give 8.
                meshes->load(name, group);
                ++loaded;
            } catch (const Ogre::Exception& e) {
                // The entity that wants it reports the broken mesh when it is made.
                (void)e;
            }
        }
    }
    return loaded;
}

} // namespace Lumbra
