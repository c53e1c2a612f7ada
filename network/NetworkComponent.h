#pragma once

#include "core/GameObjectComponent.h"

#include <string>

namespace Lumbra {

class BitStream;
class LevelBlock;

// Makes its object take part in two-player play: its state is written into network messages and
// read back from the other player's.
class NetworkComponent : public GameObjectComponent {
public:
    explicit NetworkComponent(std::string id);
    ~NetworkComponent() override;

    std::string getFamily() const override;

    virtual void serialize(BitStream& stream) const = 0;
    // Reads one object state; positions relative to block when that applies. False when the
    // stream does not hold a whole state: then nothing after it can be read either.
    virtual bool deserialize(BitStream& stream, LevelBlock* block) = 0;
};

} // namespace Lumbra
