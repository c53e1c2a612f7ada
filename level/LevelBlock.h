#pragma once

#include <string>
#include <vector>

namespace Lumbra {

class GameObject;
class LevelBlockTerrain;

// One horizontal section of a level: its terrain and its objects. Owns both.
class LevelBlock {
public:
    explicit LevelBlock(std::string id);
    // Deletes the terrain and every object of the block's own list that still exists.
    virtual ~LevelBlock();
    LevelBlock(const LevelBlock&) = delete;
    LevelBlock& operator=(const LevelBlock&) = delete;

    virtual std::string getID() const;
    // Takes ownership; a terrain set earlier is deleted.
    virtual void setTerrain(LevelBlockTerrain* terrain);
    // Takes ownership.
    virtual void addObject(GameObject* object);
    // Drops every entry with that identifier from the list; the objects themselves stay.
    virtual void removeObject(const std::string& id);
    virtual const std::vector<GameObject*>& getObjects() const;

    LevelBlockTerrain* getTerrain() const { return terrain; }

protected:
    std::string id;
    LevelBlockTerrain* terrain = nullptr;
    std::vector<GameObject*> objects;
};

} // namespace Lumbra
