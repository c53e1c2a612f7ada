/*
 * Carries a block pointer beside the event type; the event neither owns nor deletes the block.
 */
#include "core/LevelEvent.h"

#include <utility>

namespace Lumbra {

LevelEvent::LevelEvent(std::string type, LevelBlock* block) : Event(std::move(type)), block(block)
{}

LevelEvent::~LevelEvent() = default;

LevelBlock* LevelEvent::getBlock() const
{
    return block;
}

void LevelEvent::setBlock(LevelBlock* block)
{
    this->block = block;
}

} // namespace Lumbra
