#include "level/LevelContext.h"

namespace Lumbra {

Level* LevelContext::playedLevel()
{
    auto* context = dynamic_cast<LevelContext*>(GameContext::get());
    return context ? context->getLevel() : nullptr;
}

} // namespace Lumbra
