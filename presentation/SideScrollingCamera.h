#pragma once

#include "control/OISKeyListener.h"
#include "control/OISMouseListener.h"

#include <OGRE/OgreFrameListener.h>
#include <OGRE/OgreVector.h>

#include <list>

namespace Ogre {
class Camera;
}

namespace Lumbra {

class GameObject;

// Moves the game's one camera so that it follows a target from the side, with zoom by the W/S
// keys and the mouse wheel, six-frame smoothing and a vertical jolt. All timing is in frames.
// The fields are public: the game flow and the editors write them directly.
class SideScrollingCamera : public Ogre::FrameListener,
                            public OISKeyListener,
                            public OISMouseListener {
public:
    SideScrollingCamera();
    ~SideScrollingCamera() override;

    bool frameStarted(const Ogre::FrameEvent& event) override;
    // One frame-started step, without Ogre's render loop.
    void frame();

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;

    // Not owned. When attached to a scene node, the node is moved, else the camera itself.
    Ogre::Camera* ogreCamera = nullptr;
    // Not owned; none leaves the camera where it is. Cleared once the object is destroyed.
    GameObject* target = nullptr;
    int zoomVelocity = 0;
    int zoomSpeed = 200;
    int editorOffsetX = 0;
    bool editorMode = false;
    int maxDistance = 4500;
    int minDistance = 600;
    std::list<Ogre::Vector3> positionHistory; // oldest first
    std::list<Ogre::Vector3> lookAtHistory; // oldest first
    int lastWheel = 0;
    int zoomFrames = 0;
    bool zoomKeyHeld = false;
    int shakeAmplitude = 0; // 0: no jolt
    int shakeFrames = 0;
    // Only read while shakeAmplitude is non-zero; whoever sets the amplitude sets both.
    int shakeOffset = 0;
    int shakeStep = 0;
    // The editor's target while it shows another object; cleared like target.
    GameObject* savedTarget = nullptr;

private:
    void forgetDestroyedObjects();
    void editorFrame(const Ogre::Vector3& position);
    void followFrame(const Ogre::Vector3& position);
    void advanceZoom();
    void advanceJolt();
    float currentZ() const;
    void place(const Ogre::Vector3& position, const Ogre::Vector3& lookAt);
};

} // namespace Lumbra
