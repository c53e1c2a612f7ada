/*
 * Keeps the layers of a block's ground and deletes each one once, even when one layer fills
 * several slots or has already been deleted elsewhere.
 */
#include "level/LevelBlockTerrain.h"

#include "core/LiveObjects.h"
#include "world/Terrain.h"

#include <utility>

namespace Lumbra {

LevelBlockTerrain::LevelBlockTerrain(std::string id) : id(std::move(id)) {}

LevelBlockTerrain::~LevelBlockTerrain()
{
    Terrain* layers[] = {front, foreground, background, backgroundImage};
    for (int i = 0; i < 4; ++i) {
        bool seen = false;
        // Compares with the earlier entries only, so of two slots holding the same layer the first
        // deletes it and the second skips it.
        for (int j = 0; j < i; ++j)
            seen = seen || layers[j] == layers[i];
        if (!seen && LiveObjects::contains(layers[i]))
            delete layers[i];
    }
}

std::string LevelBlockTerrain::getID() const
{
    return id;
}

void LevelBlockTerrain::replace(Terrain*& slot, Terrain* layer)
{
    Terrain* previous = slot;
    slot = layer;
    // The slot already holds the new layer here, so these tests find only the remaining uses: a
    // layer in both background and front survives losing one.
    if (previous && previous != layer && previous != backgroundImage && previous != background &&
        previous != foreground && previous != front && LiveObjects::contains(previous))
        delete previous;
}

void LevelBlockTerrain::setBackgroundImage(Terrain* layer)
{
    replace(backgroundImage, layer);
}

void LevelBlockTerrain::setBackground(Terrain* layer)
{
    replace(background, layer);
}

void LevelBlockTerrain::setForeground(Terrain* layer)
{
    replace(foreground, layer);
}

void LevelBlockTerrain::setFront(Terrain* layer)
{
    replace(front, layer);
}

} // namespace Lumbra
