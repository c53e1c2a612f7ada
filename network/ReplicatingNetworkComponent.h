#pragma once

#include "network/NetworkComponent.h"

#include <string>

namespace Lumbra {

// The object state of network messages: a 32-byte position record (8 zero bytes, then X, Y, Z as
// little-endian doubles), an orientation bit with W, X, Y, Z floats when set, and a dead bit.
class ReplicatingNetworkComponent : public NetworkComponent {
public:
    static constexpr std::size_t POSITION_RECORD_BYTES = 32;
    static constexpr std::size_t ORIENTATION_BYTES = 16;
    // Farther out than any level reaches, in world units.
    static constexpr double MAX_COORDINATE = 1e7;
    // An orientation shorter than this has no rotation to scale up.
    static constexpr double MIN_ORIENTATION_LENGTH = 1e-3;

    explicit ReplicatingNetworkComponent(std::string id);
    ~ReplicatingNetworkComponent() override;

    void beforeOwnerChange() override {}
    void afterOwnerChange() override {}

    void serialize(BitStream& stream) const override;
    // A state that does not make sense (a coordinate not finite or beyond MAX_COORDINATE, an
    // orientation not finite or of about no length) is read and dropped; an orientation is
    // normalised. With ignore-updates set the state is read and nothing is applied.
    bool deserialize(BitStream& stream, LevelBlock* block) override;
    // Reads past one object state without applying it; false when the stream ends inside it.
    static bool skipState(BitStream& stream);

    // Positions go relative to the level block that holds the object (players: the two sides'
    // levels stand in different places).
    void setBlockRelative(bool value) { blockRelative = value; }
    bool isBlockRelative() const { return blockRelative; }
    void setIgnoreUpdates(bool value) { ignoreUpdates = value; }
    bool isIgnoringUpdates() const { return ignoreUpdates; }

private:
    bool blockRelative = false;
    bool ignoreUpdates = false;
    // A death arrives in every update after it; the object dies once.
    bool deathRaised = false;
};

} // namespace Lumbra
