#pragma once

#include "core/DVector3.h"
#include "core/EventDispatcher.h"
#include "level/Level.h"

#include <string>
#include <vector>

namespace Ogre {
class SceneManager;
}

namespace Lumbra {

class BulletScene;
class Event;
class OgreLevelBlock;

// A level streamed into the Ogre scene and the physics scene: builds its blocks through the
// object factory, lays them edge to edge along x, walls off and releases the ones left behind,
// puts up the finish and tells its listeners (LevelEvent) what happened.
class OgreLevel : public Level, public EventDispatcher {
public:
    explicit OgreLevel(std::string id);
    // Releases every block still loaded or closed, then the players.
    ~OgreLevel() override;

    // The fewest blocks a level can be played with: one behind the player, one to stand on and
    // the one after the finish.
    static constexpr int MINIMUM_BLOCKS = 3;

    // The level built from the content file name for id, ready to set up. None, after a line
    // naming the content file, when it is missing, broken, not a RenderableLevel or too short.
    static OgreLevel* build(const std::string& name, const std::string& id);

    virtual void destroyBlocks();
    virtual LevelBlock* loadNextBlock();
    virtual void closeTrailingBlock();
    virtual void unloadOldestClosedBlock();
    virtual void setUpScene(Ogre::SceneManager* sceneManager, BulletScene* physicsScene);
    virtual LevelBlock* getBlockAt(int x);
    // How far x lies inside block past the edge the level is walked into it by (negative
    // before that edge).
    int depthInto(const LevelBlock* block, int x) const;
    virtual void respawnPlayer();
    virtual void spawnPlayerOnBlock(LevelBlock* block);
    // (0, 0, 0), after a line, when no loaded block holds x.
    virtual DVector3 toBlockCoordinates(const DVector3& world);
    virtual DVector3 toWorldCoordinates(const DVector3& local, LevelBlock* block);
    virtual LevelBlock* loadBlock(const std::string& id);
    virtual void closeBlock(LevelBlock* block);
    virtual void unloadBlock(LevelBlock* block);
    virtual void placeFinish(LevelBlock* block);
    virtual void placeBlock(LevelBlock* block);
    virtual void attachPlayerObject(GameObject* player);
    // The loaded blocks built from the level block file name, by identifier.
    std::vector<std::string> getLoadedBlocksOf(const std::string& file) const;
    // Builds a loaded block again from its file, in its place (terrain, objects and walls anew),
    // for the editors. The old block stays when no new one can be built. The new block, or none.
    virtual LevelBlock* rebuildBlock(const std::string& id);

    std::vector<GameObject*> getObjectsInRadius(int radius, const DVector3& position);
    void onActivePlayerMoved(Event* e);

    Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    BulletScene* getPhysicsScene() const { return physicsScene; }
    LevelBlock* getFinishBlock() const { return finishBlock; }
    double getPlacementCursor() const { return placementCursor; }
    const std::vector<LevelBlock*>& getLoadedBlocks() const { return loadedBlocks; }
    const std::vector<LevelBlock*>& getClosedBlocks() const { return closedBlocks; }
    bool hasWon() const { return won; }

private:
    // Moves the player there, its capsule included.
    void teleport(GameObject* player, const DVector3& p);
    // Raises a level event on this level and frees it afterwards.
    void raiseLevelEvent(const std::string& type, LevelBlock* block);
    // Deletes the block and its node.
    void releaseBlock(LevelBlock* block);
    void stopWatchingPlayer();
    OgreLevelBlock* renderable(LevelBlock* block, const char* operation) const;

    Ogre::SceneManager* sceneManager = nullptr;
    BulletScene* physicsScene = nullptr;
    LevelBlock* finishBlock = nullptr;
    double placementCursor = 0.0;
    GameObject* watchedPlayer = nullptr;
    bool won = false;
    // The block listing of a missed lookup is printed once per run of misses.
    bool missReported = false;
};

} // namespace Lumbra
