#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Lumbra {
class CharacterAnimationComponent;
class GameObject;
class OgreRendererComponent;
} // namespace Lumbra

namespace LumbraTest {

// A piece of level built the way the game builds one: game objects with renderer components,
// attached under a block node whose ground strip tops out at the block's y. Characters are
// driven only by the events raised on them and by advance().
class ShowcaseScene {
public:
    // Ground strips of foreground_1.mesh are 2000 wide; blocks gives how many, from x = 0 on.
    ShowcaseScene(Ogre::SceneManager* sceneManager, double blockY, int blocks = 1);
    ~ShowcaseScene();
    ShowcaseScene(const ShowcaseScene&) = delete;
    ShowcaseScene& operator=(const ShowcaseScene&) = delete;

    // Positions are block-relative. Characters start in "IDLE", facing right (face-right yaw 0).
    Lumbra::GameObject* addCharacter(const std::string& id, const std::string& mesh, double x,
                                     double z);
    Lumbra::GameObject* addProp(const std::string& id, const std::string& mesh, double x, double y,
                                double z);
    // The level's side wall: it waits 900 below the ground until it is raised.
    Lumbra::GameObject* addWall(const std::string& id, double x);
    // Crate, heart, crystal, floating platform and finish gate, around x = 0.
    void addPropRow();

    // One frame for every character: NEW_FRAME with dt, as a frame-update component raises it.
    void advance(double dt);
    static Lumbra::CharacterAnimationComponent* animationOf(Lumbra::GameObject* object);

    Ogre::SceneNode* getBlockNode() const { return blockNode; }

private:
    Lumbra::GameObject* add(Lumbra::GameObject* object, Lumbra::OgreRendererComponent* renderer,
                            double x, double y, double z);

    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* blockNode;
    std::vector<std::unique_ptr<Lumbra::GameObject>> objects;
    std::vector<Lumbra::GameObject*> characters;
};

} // namespace LumbraTest
