/*
 * Builds a small level for rendering tests out of game objects whose renderers hang under one Ogre
 * scene node, so positions are relative to that block. The public add methods pick a renderer,
 * give it its mesh and pass it to add(), which takes ownership and places the object. Objects that
 * can animate are also remembered in a second, non-owning list, and advance() sends frame events
 * to that list.
 */
#include "tests/support/ShowcaseScene.h"

#include "core/ComponentFamily.h"
#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "presentation/CharacterAnimationComponent.h"
#include "presentation/OgreRendererComponent.h"

#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

namespace LumbraTest {

// Ogre refuses two nodes of one name in a scene manager, so a second scene can use the same
// manager after this one is destroyed.
ShowcaseScene::ShowcaseScene(Ogre::SceneManager* sceneManager, double blockY, int blocks)
    : sceneManager(sceneManager), blockNode(sceneManager->getRootSceneNode()->createChildSceneNode(
                                      "showcaseBlockNode", Ogre::Vector3(0, Ogre::Real(blockY), 0)))
{
    // Three blocks put strips at x = 0, 2000 and 4000; zero adds none.
    for (int i = 0; i < blocks; ++i) {
        addProp("ground" + std::to_string(i), "foreground_1.mesh", 2000.0 * i, 0.0, 0.0);
    }
}

ShowcaseScene::~ShowcaseScene()
{
    // These plain pointers refer to what objects owns, so they go first.
    characters.clear();
    objects.clear(); // the renderers take their nodes and entities with them
    sceneManager->destroySceneNode(blockNode);
}

Lumbra::GameObject* ShowcaseScene::add(Lumbra::GameObject* object,
                                       Lumbra::OgreRendererComponent* renderer, double x, double y,
                                       double z)
{
    // Owned from here on, so an exception in a later step still frees the object.
    objects.emplace_back(object);
    object->addGOC(renderer);
    object->changePosition(x, y, z);
    renderer->attachUnderNode(blockNode);
    return object;
}

Lumbra::GameObject* ShowcaseScene::addCharacter(const std::string& id, const std::string& mesh,
                                                double x, double z)
{
    auto* renderer = new Lumbra::CharacterAnimationComponent(id + "_renderer");
    renderer->setMesh(mesh);
    renderer->setFaceRightYaw(0);
    Lumbra::GameObject* object = add(new Lumbra::GameObject(id), renderer, x, 0.0, z);
    renderer->setAnimationState("IDLE", true, true, true);
    characters.push_back(object);
    return object;
}

Lumbra::GameObject* ShowcaseScene::addProp(const std::string& id, const std::string& mesh, double x,
                                           double y, double z)
{
    auto* renderer = new Lumbra::OgreRendererComponent(id + "_renderer");
    renderer->setMesh(mesh);
    return add(new Lumbra::GameObject(id), renderer, x, y, z);
}

Lumbra::GameObject* ShowcaseScene::addWall(const std::string& id, double x)
{
    auto* renderer = new Lumbra::CharacterAnimationComponent(id + "_renderer");
    renderer->setMesh("wall.mesh");
    renderer->defineAnimationState("RISE", "Rise");
    // Without a starting state; listed in characters so that advance() also reaches the wall once
    // it rises.
    Lumbra::GameObject* object = add(new Lumbra::GameObject(id), renderer, x, -900.0, 0.0);
    characters.push_back(object);
    return object;
}

void ShowcaseScene::addPropRow()
{
    addProp("crate", "box.mesh", -440, 40, 40);
    addProp("platform", "platform.mesh", -330, 250, -120);
    addProp("heart", "health.mesh", -290, 60, 60);
    addProp("crystal", "mana.mesh", -200, 60, 60);
    addProp("finish", "finish.mesh", 330, 0, 0);
}

void ShowcaseScene::advance(double dt)
{
    for (Lumbra::GameObject* character : characters) {
        character->raise(new Lumbra::FrameEvent(Lumbra::FrameEvent::NEW_FRAME, dt), true);
    }
}

// Null for objects from addProp(), whose plain renderer fails the cast.
Lumbra::CharacterAnimationComponent* ShowcaseScene::animationOf(Lumbra::GameObject* object)
{
    return dynamic_cast<Lumbra::CharacterAnimationComponent*>(
        object->getComponent(Lumbra::ComponentFamily::RENDERER));
}

} // namespace LumbraTest
