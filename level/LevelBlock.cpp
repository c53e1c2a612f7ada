#include "level/LevelBlock.h"

#include "core/GameObject.h"
#include "core/LiveObjects.h"
#include "level/LevelBlockTerrain.h"

#include <algorithm>
#include <utility>

namespace Lumbra {

LevelBlock::LevelBlock(std::string id) : id(std::move(id)) {}

LevelBlock::~LevelBlock()
{
    delete terrain;
    terrain = nullptr;
    // The block's own list, not a lookup by identifier: another object may have taken the
    // collection entry since. An object listed twice, or deleted by game logic, goes once.
    std::vector<GameObject*> owned;
    owned.swap(objects);
    for (std::size_t i = 0; i < owned.size(); ++i) {
        GameObject* object = owned[i];
        if (std::find(owned.begin(), owned.begin() + static_cast<std::ptrdiff_t>(i), object) !=
            owned.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        if (LiveObjects::contains(object))
            delete object;
    }
}

std::string LevelBlock::getID() const
{
    return id;
}

void LevelBlock::setTerrain(LevelBlockTerrain* newTerrain)
{
    if (newTerrain == terrain)
        return;
    delete terrain;
    terrain = newTerrain;
}

void LevelBlock::addObject(GameObject* object)
{
    if (object)
        objects.push_back(object);
}

void LevelBlock::removeObject(const std::string& objectID)
{
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](GameObject* o) {
                                     return !LiveObjects::contains(o) || o->getID() == objectID;
                                 }),
                  objects.end());
}

const std::vector<GameObject*>& LevelBlock::getObjects() const
{
    return objects;
}

} // namespace Lumbra
