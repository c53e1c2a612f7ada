#include "level/LevelContext.h"

namespace Lumbra {

namespace {
// The same object as the installed game context, kept as what it is: asked every frame by
// each enemy's AI, so no cast on the way.
LevelContext* installed = nullptr;
} // namespace

LevelContext::LevelContext()
{
    installed = this;
}

LevelContext::~LevelContext()
{
    if (installed == this)
        installed = nullptr;
}

Level* LevelContext::playedLevel()
{
    return installed ? installed->getLevel() : nullptr;
}

} // namespace Lumbra
