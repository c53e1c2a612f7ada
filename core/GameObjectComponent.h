#pragma once

#include "core/EventDispatcher.h"

#include <string>

namespace Lumbra {

class GameObject;

// A piece of behaviour owned by one GameObject, stored there under getFamily().
//
// Events raised on a component are forwarded to its owner's listeners. The component's
// dispatcher deletes what it raises, so raise(new SomeEvent(...), true) and forget it, with
// or without an owner (see EventDispatcher.h for the ownership rule).
class GameObjectComponent : public EventDispatcher {
public:
    explicit GameObjectComponent(std::string id);
    // Deleting a component that is still owned takes it out of its owner first.
    virtual ~GameObjectComponent();

    // Called while getOwner() is still the old owner (or null); unsubscribe from it here.
    virtual void beforeOwnerChange() = 0;
    // Called once getOwner() is the new owner (or null); subscribe to it here.
    virtual void afterOwnerChange() = 0;
    virtual std::string getID() const;
    virtual std::string getFamily() const = 0;

    GameObject* getOwner() const { return owner; }

private:
    friend class GameObject; // the only one that changes owner

    GameObject* owner = nullptr;
    std::string id;
};

} // namespace Lumbra
