/*
 * Lets a test choose what a physics component answers: while hasActor is true the query copies
 * actorOrientation out, otherwise it returns false and leaves the caller's quaternion untouched.
 */
#pragma once

#include "core/ComponentFamily.h"
#include "core/GameObjectComponent.h"
#include "core/IPhysicsOrientation.h"

#include <OGRE/OgreQuaternion.h>

#include <string>

// Stands in for a physics component: reports a chosen actor orientation, or none before its actor
// exists.
class FakePhysicsComponent : public Lumbra::GameObjectComponent,
                             public Lumbra::IPhysicsOrientation {
public:
    explicit FakePhysicsComponent(std::string id) : GameObjectComponent(std::move(id)) {}

    // Nothing here is tied to the owner, so a change of owner needs no work.
    void beforeOwnerChange() override {}
    void afterOwnerChange() override {}
    std::string getFamily() const override { return Lumbra::ComponentFamily::PHYSICS; }

    bool getActorGlobalOrientation(Ogre::Quaternion& out) const override
    {
        if (!hasActor) {
            return false;
        }
        out = actorOrientation;
        return true;
    }

    bool hasActor = true;
    Ogre::Quaternion actorOrientation = Ogre::Quaternion::IDENTITY;
};
