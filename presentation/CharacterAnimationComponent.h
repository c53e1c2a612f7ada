#pragma once

#include "presentation/OgreRendererComponent.h"

#include <map>
#include <string>
#include <vector>

namespace Ogre {
class AnimationState;
} // namespace Ogre

namespace Lumbra {

class Event;

// A renderer for skeletal characters: plays the mesh's animations for the owner's movement and
// character events and turns the model to face the way it walks.
//
// Logical states ("WALK", "JUMP", "IDLE", "ATTACK", "DEATH" and whatever the content defines) map
// to animation names of the mesh. Looping animations (walk, idle) run while no one-shot animation
// (jump, attack, death) plays; a one-shot freezes them, and they resume where they were once it
// ends. A one-shot started without revertAtEnd stays on its last frame.
//
// Content errors (an undefined state, an animation the mesh lacks) print one line and change
// nothing. Without an entity (not attached yet, or the mesh failed to load) there is nothing to
// animate or turn.
class CharacterAnimationComponent : public OgreRendererComponent {
public:
    explicit CharacterAnimationComponent(std::string id);
    ~CharacterAnimationComponent() override;

    void afterOwnerChange() override;

    // The model's yaw, in degrees, when it faces right (+x); facing left is that minus 180.
    void setFaceRightYaw(int degrees);
    int getFaceRightYaw() const { return faceRightYaw; }
    // Sets or replaces the animation played for state.
    void defineAnimationState(const std::string& state, const std::string& animation);
    // "" when state is not defined.
    std::string getAnimationStateString(const std::string& state) const;

    // stopLooping: the looping animations stop (and are forgotten) first. loop: state joins the
    // looping animations; otherwise it plays once, and revertAtEnd false holds its last frame.
    // A state already playing the same way is left as it is.
    void setAnimationState(const std::string& state, bool stopLooping, bool loop, bool revertAtEnd);

private:
    void newFrame(Event* e);
    void walkRight(Event* e);
    void walkLeft(Event* e);
    void walkStop(Event* e);
    void jumpStart(Event* e);
    void jumpEnd(Event* e);
    void attackBegin(Event* e);
    void death(Event* e);

    void turnTo(int targetYaw);
    bool isHeldAtEnd(const std::string& animation) const;

    std::vector<Ogre::AnimationState*> loopingStates;
    std::vector<Ogre::AnimationState*> oneShotStates;
    std::vector<std::string> holdAtEndNames;
    int faceRightYaw = 0;
    std::map<std::string, std::string> animationStates;
};

} // namespace Lumbra
