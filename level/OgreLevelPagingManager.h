#pragma once

#include "level/LevelPagingManager.h"

#include <OGRE/OgreFrameListener.h>

#include <vector>

namespace Lumbra {

class Event;
class GameObject;
class LevelBlock;
class OgreLevel;

// Pages a level from Ogre's frame loop: every 25th frame it looks up the block the tracked
// objects stand in, and a step into the newest loaded block loads one ahead and closes one
// behind. The tracked objects and the level are not owned.
class OgreLevelPagingManager : public LevelPagingManager, public Ogre::FrameListener {
public:
    static constexpr int CHECK_EVERY = 25;
    static constexpr int AFTER_MISS = 15;
    static constexpr int WRAP_AT = 25000;
    // How far past a block's edge a tracked object must be before it counts as in the block:
    // more than a character's half width and the wall's.
    static constexpr int ENTER_DEPTH = 100;

    explicit OgreLevelPagingManager(OgreLevel* level);
    ~OgreLevelPagingManager() override;
    OgreLevelPagingManager(const OgreLevelPagingManager&) = delete;
    OgreLevelPagingManager& operator=(const OgreLevelPagingManager&) = delete;

    // Three loads, one close, the player on the second block. A level with too few blocks is
    // refused with a line and nothing is loaded.
    void start() override;
    virtual void addTrackedObject(GameObject* object);
    virtual void clearTrackedObjects();
    // Odd values only; an even one is refused and changes nothing.
    virtual bool setBlockWindow(int n);
    virtual void setLevel(OgreLevel* level);
    virtual OgreLevel* getLevel() const;

    bool frameStarted(const Ogre::FrameEvent& event) override;

    int getFrameCounter() const { return frameCounter; }
    void setFrameCounter(int value) { frameCounter = value; }
    int getBlockWindow() const { return blockWindow; }
    LevelBlock* getCurrentBlock() const { return currentBlock; }

private:
    void check();
    void blockUnloading(Event* e);
    void watch(OgreLevel* newLevel);

    OgreLevel* level = nullptr;
    std::vector<GameObject*> trackedObjects;
    int blockWindow = 0;
    int frameCounter = 0;
    LevelBlock* currentBlock = nullptr;
};

} // namespace Lumbra
