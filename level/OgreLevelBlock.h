#pragma once

#include "core/DVector3.h"
#include "level/LevelBlock.h"

namespace Ogre {
class SceneNode;
}

namespace Lumbra {

class BulletScene;
class StaticWallBodyComponent;

// A level block in the scene: its node sits at the block's centre, so terrain, objects and spawn
// points are block-relative; its physical walls live in the physics scene in world coordinates.
// Owns its walls: they go with the block.
class OgreLevelBlock : public LevelBlock {
public:
    explicit OgreLevelBlock(std::string id);
    // Detaches what hangs directly on the node, then releases the walls, terrain and objects.
    ~OgreLevelBlock() override;

    void setTerrain(LevelBlockTerrain* terrain) override;

    // Prints the block's banner, then attaches the terrain and objects, makes the depth walls
    // and puts up the two visual walls, lowered until they are raised.
    virtual void render();
    virtual void clearSceneNode();
    virtual void setSceneNode(Ogre::SceneNode* node);
    virtual void setPhysicsScene(BulletScene* scene);
    virtual Ogre::SceneNode* getSceneNode() const;

    void setWidth(int width);
    int getWidth() const { return width; }
    void setXPosition(int x);
    void setYPosition(int y);
    // The walls that keep bodies between z = back and z = front; made physical by render.
    void limitZRange(int back, int front);
    int getZBack() const { return zBack; }
    int getZFront() const { return zFront; }
    void setSpawnPointLeft(double x, double y, double z);
    void setSpawnPointRight(double x, double y, double z);
    DVector3 getSpawnPointLeft() const;
    DVector3 getSpawnPointRight() const;
    DVector3 getPosition() const;

    // Walls at the block's left and right edge, and the visual wall there rises once.
    void createLeftWall();
    void createRightWall();

    // Adds object to block and attaches it as render does.
    static void attachObject(OgreLevelBlock* block, GameObject* object);

    StaticWallBodyComponent* getFrontWall() const { return frontWall; }
    StaticWallBodyComponent* getBackWall() const { return backWall; }
    StaticWallBodyComponent* getLeftWall() const { return leftWall; }
    StaticWallBodyComponent* getRightWall() const { return rightWall; }
    GameObject* getLeftWallObject() const { return leftWallObject; }
    GameObject* getRightWallObject() const { return rightWallObject; }

private:
    void attach(GameObject* object);
    // Prints where the block now is after operation, and moves its node there.
    void moved(const char* operation);
    void placeNode();
    void passNodeToTerrain();
    StaticWallBodyComponent* makeSideWall(const char* suffix, double x);
    void raise(GameObject* wallObject);
    GameObject* makeWallObject(const std::string& id, double x);

    Ogre::SceneNode* sceneNode = nullptr;
    BulletScene* physicsScene = nullptr;
    StaticWallBodyComponent* frontWall = nullptr;
    StaticWallBodyComponent* backWall = nullptr;
    StaticWallBodyComponent* leftWall = nullptr;
    StaticWallBodyComponent* rightWall = nullptr;
    GameObject* leftWallObject = nullptr;
    GameObject* rightWallObject = nullptr;
    int width = 0;
    DVector3 position{0.0, 0.0, 0.0};
    int zBack = 0;
    int zFront = 0;
    DVector3 spawnPointLeft{0.0, 0.0, 0.0};
    DVector3 spawnPointRight{0.0, 0.0, 0.0};
};

} // namespace Lumbra
