#pragma once

#include <OGRE/OgreSingleton.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace Lumbra {

class GameObject;

// Finds live game objects by identifier for physics callbacks, network messages and editors.
// Does not own the objects.
class GameObjectCollection : public Ogre::Singleton<GameObjectCollection> {
public:
    GameObjectCollection();
    virtual ~GameObjectCollection();

    // Replaces an earlier object with the same key.
    void add(GameObject* object);
    // Never inserts; null when the key of id is unknown.
    GameObject* get(const std::string& id) const;
    bool remove(const std::string& id);
    std::size_t size() const { return objects.size(); }

    // The identifier up to and including its third "_" found from index 1 on, else the whole
    // identifier: objects and their parts share a key, so a part's name finds its object.
    static std::string collectionKey(const std::string& id);

private:
    friend class GameObject;

    // Called by a dying object; leaves the entry alone if its key now maps to another object.
    void removeObject(const GameObject* object);

    std::map<std::string, GameObject*, std::less<>> objects;
};

} // namespace Lumbra

template <>
Lumbra::GameObjectCollection* Ogre::Singleton<Lumbra::GameObjectCollection>::msSingleton;
