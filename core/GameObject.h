#pragma once

#include "core/DVector3.h"
#include "core/EventDispatcher.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Lumbra {

class Event;
class GameObjectComponent;

// Hub of a thing in the level: owns its components (one per family), lets them find each
// other and re-raises every component event to its own listeners. Deletes what is raised on it.
class GameObject : public EventDispatcher {
public:
    explicit GameObject(std::string id);
    // Deletes the components (in family order, then those replaced in the map) and takes the
    // object out of the collection if the collection still maps its key to it.
    virtual ~GameObject();

    virtual std::string getTypeName() const;

    std::string getID() const;
    DVector3 getPosition() const;
    // Sets the position, then raises POSITION_CHANGED with this object as source.
    void changePosition(double x, double y, double z);

    // Takes ownership of c and stores it under its family. A component already stored under
    // that family leaves the map but stays attached (its events still arrive) and is deleted
    // with this object. A component owned by another object is taken away from it.
    void addGOC(GameObjectComponent* c);
    GameObjectComponent* getComponent(const std::string& family) const;
    // Detaches (with owner-change notifications) and deletes the component of that family.
    void removeComponent(const std::string& family);

private:
    friend class GameObjectComponent;

    void forwardEvent(Event* e);
    // Drops c from this object's bookkeeping without notifying it.
    void forgetComponent(GameObjectComponent* c);

    std::string id;
    DVector3 position;
    std::map<std::string, GameObjectComponent*, std::less<>> components;
    std::vector<GameObjectComponent*> replacedComponents;
};

} // namespace Lumbra
