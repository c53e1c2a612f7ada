/*
 * Keeps one global pointer to the most recently constructed context, which the static lookups
 * consult.
 */
#include "core/GameContext.h"

namespace Lumbra {

namespace {
GameContext* installed = nullptr;
} // namespace

GameContext::GameContext()
{
    installed = this;
}

GameContext::~GameContext()
{
    // If B was constructed after A, destroying A must leave B installed.
    if (installed == this)
        installed = nullptr;
}

GameContext* GameContext::get()
{
    return installed;
}

GameObject* GameContext::activePlayer()
{
    return installed ? installed->getActivePlayer() : nullptr;
}

} // namespace Lumbra
