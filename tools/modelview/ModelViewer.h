#pragma once

#include <OGRE/OgreColourValue.h>
#include <OGRE/OgreFrameListener.h>
#include <OGRE/OgreVector.h>

#include <memory>
#include <string>

namespace Ogre {
class Camera;
class Entity;
class LogManager;
class RenderWindow;
class Root;
class SceneManager;
class SceneNode;
} // namespace Ogre

// A small Ogre scene for photographing generated models: fixed-function GL, one ambient and one
// directional light, an optional checker ground, and screenshots taken once the frame is drawn.
class ModelViewer : public Ogre::FrameListener {
public:
    ModelViewer(const std::string& mediaDirectory, const std::string& outputDirectory);
    ~ModelViewer() override;
    ModelViewer(const ModelViewer&) = delete;
    ModelViewer& operator=(const ModelViewer&) = delete;

    // Removes every placed model and restores the default sky colour and ground.
    void clear();
    void showGround(bool visible);
    void setBackground(const Ogre::ColourValue& colour);

    Ogre::Entity* place(const std::string& mesh, const Ogre::Vector3& position,
                        float yawDegrees = 0.0f,
                        const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE);
    // Holds an entity in one animation at a given time (seconds), all others off.
    static void pose(Ogre::Entity* entity, const std::string& animation, float time);

    void look(const Ogre::Vector3& from, const Ogre::Vector3& at);
    // Side view as in the game: the camera stands `distance` in front (+z) and 100 above the
    // target.
    void sideView(const Ogre::Vector3& target, float distance);

    void snap(const std::string& fileName);

    bool frameRenderingQueued(const Ogre::FrameEvent& event) override;

private:
    std::string writePluginsFile() const;
    void buildGround();

    std::string outputDirectory_;
    std::string tempDirectory_;
    std::unique_ptr<Ogre::LogManager> log_;
    std::unique_ptr<Ogre::Root> root_;
    Ogre::RenderWindow* window_ = nullptr;
    Ogre::SceneManager* scene_ = nullptr;
    Ogre::Camera* camera_ = nullptr;
    Ogre::SceneNode* cameraNode_ = nullptr;
    Ogre::SceneNode* ground_ = nullptr;
    Ogre::SceneNode* models_ = nullptr;
    std::string pendingShot_;
    int placed_ = 0;
};
