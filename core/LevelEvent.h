#pragma once

#include "core/Event.h"

#include <string>

namespace Lumbra {

class LevelBlock;

// Level progress; block is null for a win. The type texts carry the FrameEvent prefix that content
// scripts and the network layer already use, so they must not be "corrected".
class LevelEvent : public Event {
public:
    static inline const std::string BLOCK_LOADED{"Lumbra::FrameEvent::BLOCK_LOADED"};
    static inline const std::string BLOCK_CLOSED{"Lumbra::FrameEvent::BLOCK_CLOSED"};
    static inline const std::string BLOCK_BEFORE_UNLOAD{"Lumbra::FrameEvent::BLOCK_BEFORE_UNLOAD"};
    static inline const std::string ON_WON{"Lumbra::FrameEvent::ON_WON"};

    explicit LevelEvent(std::string type, LevelBlock* block = nullptr);
    ~LevelEvent() override;

    LevelBlock* getBlock() const;
    void setBlock(LevelBlock* block);

private:
    LevelBlock* block;
};

} // namespace Lumbra
