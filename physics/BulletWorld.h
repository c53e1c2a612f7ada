#pragma once
// Physics world over Bullet: owns the scenes and steps them from Ogre's frame loop.
#include <OGRE/OgreFrameListener.h>

#include <map>
#include <memory>
#include <string>

namespace Ogre {
class Root;
class SceneManager;
} // namespace Ogre

namespace Lumbra {

class BulletScene;

class BulletWorld : public Ogre::FrameListener {
public:
    // params: comma-separated "key:value" pairs. "time-controller:ogre" steps every
    // scene once per rendered frame from root's frame events; "log:yes" reports
    // scene creation on standard output.
    BulletWorld(const std::string& params, Ogre::Root* root);
    ~BulletWorld() override;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // params: "gravity:yes|no, floor:yes|no, renderer:ogre". A scene of an existing
    // name is returned as it is.
    BulletScene* createScene(const std::string& name, Ogre::SceneManager* sceneManager,
                             const std::string& params);
    BulletScene* getScene(const std::string& name) const;

    // Advances every scene by seconds, in fixed internal sub-steps.
    void advance(double seconds);

    bool frameStarted(const Ogre::FrameEvent& evt) override;

    static std::map<std::string, std::string> parseParams(const std::string& params);

private:
    Ogre::Root* root;
    bool steppedByOgre = false;
    bool log = false;
    std::map<std::string, std::unique_ptr<BulletScene>> scenes;
};

} // namespace Lumbra
