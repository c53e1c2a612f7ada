#pragma once

#include <OGRE/OgreFrameListener.h>

#include <string>

namespace Ogre {
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Lumbra {
class BulletScene;
class Event;
class LevelWalker;
class OgreLevel;
class OgreLevelPagingManager;
} // namespace Lumbra

namespace Orvane {

// Until the game has menus and keyboard movement, it shows a level by itself: the level is
// streamed as in play while a scripted player runs through it and the camera follows; a few
// seconds after the finish the run starts again.
class DemoRun : public Ogre::FrameListener {
public:
    DemoRun(const std::string& levelName, Ogre::SceneManager* sceneManager,
            Lumbra::BulletScene* physicsScene, Ogre::SceneNode* cameraNode);
    ~DemoRun() override;
    DemoRun(const DemoRun&) = delete;
    DemoRun& operator=(const DemoRun&) = delete;

    bool frameStarted(const Ogre::FrameEvent& event) override;

private:
    void begin();
    void end();
    void won(Lumbra::Event* e);

    std::string levelName;
    Ogre::SceneManager* sceneManager;
    Lumbra::BulletScene* physicsScene;
    Ogre::SceneNode* cameraNode;
    Lumbra::OgreLevel* level = nullptr;
    Lumbra::OgreLevelPagingManager* pager = nullptr;
    Lumbra::LevelWalker* walker = nullptr;
    double sinceWon = -1.0; // seconds since the finish, negative while running
};

} // namespace Orvane
