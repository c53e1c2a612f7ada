/*
 * Implements the owner of components and the relay for their events. Adding a component hooks a
 * forwarder onto it, so whatever the component raises is raised again here, with the component
 * still as source. Components live either in the family map or in the list of replaced ones, and
 * both are emptied on destruction.
 */
#include "core/GameObject.h"

#include "core/GameObjectCollection.h"
#include "core/GameObjectComponent.h"
#include "core/LiveObjects.h"
#include "core/Method.h"
#include "core/PositionChangedEvent.h"

#include <algorithm>
#include <utility>

namespace Lumbra {

GameObject::GameObject(std::string id) : id(std::move(id))
{
    // Events raised here must therefore come from new; changePosition() relies on this and never
    // frees its event.
    setDeleteAfterRaise(true);
    LiveObjects::add(this);
}

GameObject::~GameObject()
{
    LiveObjects::remove(this);
    // Unlink each component before deleting it, so that while one is destroyed the others
    // can still find their live siblings through this object and never a deleted one.
    while (!components.empty()) {
        const auto first = components.begin();
        GameObjectComponent* c = first->second;
        components.erase(first);
        delete c;
    }
    while (!replacedComponents.empty()) {
        GameObjectComponent* c = replacedComponents.front();
        replacedComponents.erase(replacedComponents.begin());
        delete c;
    }
    // The collection may not exist. The identifier needed for the lookup is still intact, since
    // members are destroyed after this body.
    if (GameObjectCollection* collection = GameObjectCollection::getSingletonPtr()) {
        collection->removeObject(this);
    }
}

std::string GameObject::getTypeName() const
{
    return "Lumbra::GameObject";
}

std::string GameObject::getID() const
{
    return id;
}

DVector3 GameObject::getPosition() const
{
    return position;
}

void GameObject::changePosition(double x, double y, double z)
{
    position = DVector3(x, y, z);
    raise(new PositionChangedEvent(PositionChangedEvent::POSITION_CHANGED), true);
}

void GameObject::addGOC(GameObjectComponent* c)
{
    if (c == nullptr) {
        return;
    }
    const std::string family = c->getFamily();

    // A second owner would delete it a second time; a second forwarder would repeat its events.
    GameObject* previous = c->owner;
    if (previous != nullptr) {
        // Must precede the map lookup below: when c is added again to this same object, its old
        // entry is gone first and c is not mistaken for a component it replaces.
        previous->forgetComponent(c);
        c->removeEventListenersOf(previous);
    }

    GameObjectComponent*& stored = components[family];
    if (stored != nullptr) {
        // Only the lookup by family loses the older component; its owner and forwarder stay as
        // they were.
        replacedComponents.push_back(stored);
    }
    stored = c;

    // At this call c->owner still names the previous owner, or null; afterOwnerChange() runs with
    // the new owner set and the forwarder in place.
    c->beforeOwnerChange();
    c->owner = this;
    c->addEventListenerForAll(Delegate::fromMethod<GameObject>(this, &GameObject::forwardEvent));
    c->afterOwnerChange();
}

GameObjectComponent* GameObject::getComponent(const std::string& family) const
{
    const auto found = components.find(family);
    return found == components.end() ? nullptr : found->second;
}

void GameObject::removeComponent(const std::string& family)
{
    GameObjectComponent* c = getComponent(family);
    if (c == nullptr) {
        return;
    }
    c->beforeOwnerChange();
    c->owner = nullptr;
    c->afterOwnerChange();
    forgetComponent(c);
    delete c; // its dispatcher releases the forwarder
}

void GameObject::forwardEvent(Event* e)
{
    // Passing false keeps the source set by the component's own raise. That outer raise also still
    // owns the event, so this one does not delete it.
    raise(e, false);
}

void GameObject::forgetComponent(GameObjectComponent* c)
{
    for (auto it = components.begin(); it != components.end(); ++it) {
        // Matches by pointer, not by family, because the family's entry may by now belong to a
        // different component.
        if (it->second == c) {
            components.erase(it);
            break;
        }
    }
    replacedComponents.erase(std::remove(replacedComponents.begin(), replacedComponents.end(), c),
                             replacedComponents.end());
}

} // namespace Lumbra
