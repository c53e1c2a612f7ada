/*
 * Maps shortened identifiers to objects that live elsewhere. Adding, finding and removing all go
 * through collectionKey(), so any identifier with the same key reaches the same entry.
 */
#include "core/GameObjectCollection.h"

#include "core/GameObject.h"
#include "core/NameHelpers.h"

template <>
Lumbra::GameObjectCollection* Ogre::Singleton<Lumbra::GameObjectCollection>::msSingleton = nullptr;

namespace Lumbra {

GameObjectCollection::GameObjectCollection() = default;

GameObjectCollection::~GameObjectCollection() = default;

void GameObjectCollection::add(GameObject* object)
{
    if (object != nullptr) {
        objects[collectionKey(object->getID())] = object;
    }
}

GameObject* GameObjectCollection::get(const std::string& id) const
{
    const auto found = objects.find(collectionKey(id));
    return found == objects.end() ? nullptr : found->second;
}

bool GameObjectCollection::remove(const std::string& id)
{
    return objects.erase(collectionKey(id)) > 0;
}

std::string GameObjectCollection::collectionKey(const std::string& id)
{
    return namePrefix(id, 2);
}

void GameObjectCollection::removeObject(const GameObject* object)
{
    const auto found = objects.find(collectionKey(object->getID()));
    // If A and B share a key and B was added later, the entry holds B; destroying A then leaves
    // it, and destroying B erases it.
    if (found != objects.end() && found->second == object) {
        objects.erase(found);
    }
}

} // namespace Lumbra
