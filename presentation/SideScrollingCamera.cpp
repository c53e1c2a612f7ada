#include "presentation/SideScrollingCamera.h"

#include "control/InputActions.h"
#include "core/GameObject.h"
#include "core/LiveObjects.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreSceneNode.h>

namespace Lumbra {

namespace {

const int kHeightAboveTarget = 100;
const std::size_t kSmoothingFrames = 6;
const int kZoomBurstFrames = 10;

Ogre::Vector3 mean(const std::list<Ogre::Vector3>& values)
{
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    for (const Ogre::Vector3& value : values)
        sum += value;
    return sum / Ogre::Real(values.size());
}

} // namespace

SideScrollingCamera::SideScrollingCamera() = default;

SideScrollingCamera::~SideScrollingCamera() = default;

bool SideScrollingCamera::frameStarted(const Ogre::FrameEvent&)
{
    frame();
    return true;
}

void SideScrollingCamera::frame()
{
    forgetDestroyedObjects();
    if (target == nullptr || ogreCamera == nullptr)
        return;

    const DVector3 p = target->getPosition();
    const Ogre::Vector3 position(Ogre::Real(p.x), Ogre::Real(p.y), Ogre::Real(p.z));
    if (editorMode)
        editorFrame(position);
    else
        followFrame(position);
}

void SideScrollingCamera::forgetDestroyedObjects()
{
    // Whoever destroys the object should clear these first; a level unload that forgets must not
    // leave the camera reading freed memory.
    if (target != nullptr && !LiveObjects::contains(target))
        target = nullptr;
    if (savedTarget != nullptr && !LiveObjects::contains(savedTarget))
        savedTarget = nullptr;
}

void SideScrollingCamera::editorFrame(const Ogre::Vector3& position)
{
    const Ogre::Vector3 look(position.x + Ogre::Real(editorOffsetX), position.y, position.z);
    const Ogre::Real z = currentZ() + Ogre::Real(zoomVelocity);
    place(Ogre::Vector3(look.x, position.y + kHeightAboveTarget, z), look);
    advanceZoom();
}

void SideScrollingCamera::followFrame(const Ogre::Vector3& position)
{
    int zc = int(currentZ() + Ogre::Real(zoomVelocity));
    if (zc > maxDistance)
        zc = maxDistance;
    if (zc < minDistance)
        zc = minDistance;
    const Ogre::Vector3 wanted(position.x, position.y + kHeightAboveTarget, Ogre::Real(zc));
    advanceZoom();

    if (lookAtHistory.size() >= kSmoothingFrames) {
        lookAtHistory.pop_front();
        positionHistory.pop_front();
    }
    lookAtHistory.push_back(position);
    positionHistory.push_back(wanted);
    Ogre::Vector3 averageLook = mean(lookAtHistory);
    Ogre::Vector3 averagePosition = mean(positionHistory);

    if (shakeAmplitude != 0) {
        advanceJolt();
        averageLook.y += Ogre::Real(shakeOffset);
        averagePosition.y += Ogre::Real(shakeOffset);
    }
    place(averagePosition, averageLook);
}

void SideScrollingCamera::advanceZoom()
{
    ++zoomFrames;
    // A held key zooms until released; a wheel step only for one burst.
    if (zoomFrames >= kZoomBurstFrames && !zoomKeyHeld) {
        zoomVelocity = 0;
        zoomFrames = 0;
    }
}

void SideScrollingCamera::advanceJolt()
{
    // The offset changes every third frame: it swings out by the step and back past the rest
    // position, each swing back with an amplitude smaller by 4, until the amplitude is 0.
    if (shakeFrames <= 1) {
        ++shakeFrames;
        return;
    }
    const int amplitude = shakeAmplitude;
    if (-amplitude < shakeOffset && shakeOffset < amplitude) {
        shakeOffset += shakeStep;
    } else if (shakeStep >= 0) {
        shakeAmplitude = amplitude - 4;
        shakeStep = -(shakeAmplitude / 4);
        shakeOffset += shakeStep;
    } else {
        shakeStep = amplitude / 4;
        shakeOffset += shakeStep;
    }
    shakeFrames = 0;
}

// Ogre 1.12 deprecates moving a camera that hangs on no node; the application always hangs it
// on one, so the camera's own transform is only a fallback.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

float SideScrollingCamera::currentZ() const
{
    if (Ogre::SceneNode* node = ogreCamera->getParentSceneNode())
        return node->getPosition().z;
    return ogreCamera->getPosition().z;
}

void SideScrollingCamera::place(const Ogre::Vector3& position, const Ogre::Vector3& lookAt)
{
    // Placed first, so that the view turns towards the point from where it now stands.
    if (Ogre::SceneNode* node = ogreCamera->getParentSceneNode()) {
        node->setPosition(position);
        // Turning about the world's up axis keeps the horizon level.
        node->setFixedYawAxis(true, Ogre::Vector3::UNIT_Y);
        node->lookAt(lookAt, Ogre::Node::TS_WORLD);
        return;
    }
    ogreCamera->setPosition(position);
    ogreCamera->setFixedYawAxis(true, Ogre::Vector3::UNIT_Y);
    ogreCamera->lookAt(lookAt);
}

#pragma GCC diagnostic pop

bool SideScrollingCamera::keyPressed(const OIS::KeyEvent& event)
{
    const InputActions::Action action = InputActions::current().forKey(event.key);
    if (action == InputActions::Action::ZoomIn) {
        zoomVelocity = -zoomSpeed;
        zoomKeyHeld = true;
    } else if (action == InputActions::Action::ZoomOut) {
        zoomVelocity = zoomSpeed;
        zoomKeyHeld = true;
    }
    return true;
}

bool SideScrollingCamera::keyReleased(const OIS::KeyEvent& event)
{
    const InputActions::Action action = InputActions::current().forKey(event.key);
    if (action == InputActions::Action::ZoomIn || action == InputActions::Action::ZoomOut) {
        zoomVelocity = 0;
        zoomKeyHeld = false;
    }
    return true;
}

bool SideScrollingCamera::mouseMoved(const OIS::MouseEvent& event)
{
    // Wheel forward brings the camera closer.
    const int wheel = event.state.Z.abs;
    if (wheel > lastWheel) {
        zoomVelocity = -zoomSpeed;
        zoomFrames = 0;
    } else if (wheel < lastWheel) {
        zoomVelocity = zoomSpeed;
        zoomFrames = 0;
    }
    lastWheel = wheel;
    return true;
}

} // namespace Lumbra
