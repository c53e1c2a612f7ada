/*
 * Turns an object's position, orientation and death into bits for the network and applies such
 * bits to the object on the other side. serialize, deserialize and skipState walk the same layout,
 * so a change to one has to be made in the other two. Both readers put the stream back where it
 * was when it ends too soon, and otherwise leave it just past the state, even when nothing is
 * applied.
 */
#include "network/ReplicatingNetworkComponent.h"

#include "core/Character.h"
#include "core/CharacterChangedEvent.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "level/LevelContext.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelBlock.h"
#include "network/BitStream.h"
#include "presentation/OgreRendererComponent.h"

#include <OGRE/OgreSceneNode.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Lumbra {

namespace {

// Byte order on the wire is little-endian whatever the machine's.
template <typename Float, typename Bits>
void putLittleEndian(unsigned char* out, Float value)
{
    // The value's bits are copied into an integer of the same size, because shifts work on
    // integers only; Bits must therefore be as wide as Float.
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (std::size_t i = 0; i < sizeof bits; ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

template <typename Float, typename Bits>
Float getLittleEndian(const unsigned char* in)
{
    Bits bits = 0;
    // The cast widens the byte before the shift; as a plain int it could not be shifted by the 32
    // to 56 bits a double needs.
    for (std::size_t i = 0; i < sizeof bits; ++i)
        bits |= static_cast<Bits>(in[i]) << (8 * i);
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Ogre::SceneNode* rendererNode(const GameObject* owner)
{
    auto* renderer = owner
        ? dynamic_cast<OgreRendererComponent*>(owner->getComponent(ComponentFamily::RENDERER))
        : nullptr;
    return renderer ? renderer->getSceneNode() : nullptr;
}

} // namespace

ReplicatingNetworkComponent::ReplicatingNetworkComponent(std::string id)
    : NetworkComponent(std::move(id))
{}

ReplicatingNetworkComponent::~ReplicatingNetworkComponent() = default;

void ReplicatingNetworkComponent::serialize(BitStream& stream) const
{
    GameObject* owner = getOwner();
    DVector3 position = owner ? owner->getPosition() : DVector3(0.0, 0.0, 0.0);
    if (blockRelative) {
        auto* level = dynamic_cast<OgreLevel*>(LevelContext::playedLevel());
        // Without a played level there is nothing to measure from, and the origin is sent in place
        // of a position.
        position = level ? level->toBlockCoordinates(position) : DVector3(0.0, 0.0, 0.0);
    }
    // The first 8 bytes carry nothing; zeros, so no memory of ours goes out with them.
    unsigned char record[POSITION_RECORD_BYTES] = {};
    putLittleEndian<double, std::uint64_t>(record + 8, position.x);
    putLittleEndian<double, std::uint64_t>(record + 16, position.y);
    putLittleEndian<double, std::uint64_t>(record + 24, position.z);
    stream.WriteAlignedBytes(record, sizeof record);

    if (Ogre::SceneNode* node = rendererNode(owner)) {
        const Ogre::Quaternion q = node->getOrientation();
        unsigned char orientation[ORIENTATION_BYTES];
        const float wxyz[4] = {float(q.w), float(q.x), float(q.y), float(q.z)};
        for (int i = 0; i < 4; ++i)
            putLittleEndian<float, std::uint32_t>(orientation + 4 * i, wxyz[i]);
        // This bit tells the reader whether the 16 orientation bytes follow; an object without a
        // renderer node sends a 0 and no bytes.
        stream.Write1();
        stream.WriteBits(orientation, sizeof orientation * 8);
    } else {
        stream.Write0();
    }

    auto* character = dynamic_cast<Character*>(owner);
    // Health of 0 or less counts as dead. An owner that is no Character, or no owner at all, goes
    // out as alive.
    stream.WriteBit(character && character->getHealth() <= 0);
}

bool ReplicatingNetworkComponent::skipState(BitStream& stream)
{
    const std::size_t start = stream.GetReadOffset();
    unsigned char record[POSITION_RECORD_BYTES];
    bool hasOrientation = false;
    bool dead = false;
    if (stream.ReadAlignedBytes(record, sizeof record) && stream.ReadBit(hasOrientation) &&
        (!hasOrientation || stream.IgnoreBits(ORIENTATION_BYTES * 8)) && stream.ReadBit(dead))
        return true;
    // The read position can only be reset to the beginning and moved forward, so going back to the
    // start of the state takes both calls.
    stream.ResetReadPointer();
    stream.IgnoreBits(start);
    return false;
}

bool ReplicatingNetworkComponent::deserialize(BitStream& stream, LevelBlock* block)
{
    // The whole state is read before anything is applied: a short stream changes nothing.
    const std::size_t start = stream.GetReadOffset();
    unsigned char record[POSITION_RECORD_BYTES];
    unsigned char orientation[ORIENTATION_BYTES];
    bool hasOrientation = false;
    bool dead = false;
    if (!stream.ReadAlignedBytes(record, sizeof record) || !stream.ReadBit(hasOrientation) ||
        (hasOrientation && !stream.ReadBits(orientation, sizeof orientation * 8)) ||
        !stream.ReadBit(dead)) {
        stream.ResetReadPointer();
        stream.IgnoreBits(start);
        return false;
    }
    // The state has been read in full by now, so true lets the caller go on with what follows it
    // in the stream.
    GameObject* owner = getOwner();
    if (ignoreUpdates || !owner)
        return true;

    DVector3 position(getLittleEndian<double, std::uint64_t>(record + 8),
                      getLittleEndian<double, std::uint64_t>(record + 16),
                      getLittleEndian<double, std::uint64_t>(record + 24));
    // No rotation is the default, of length 1, so a state without an orientation passes the length
    // check below.
    float wxyz[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; hasOrientation && i < 4; ++i)
        wxyz[i] = getLittleEndian<float, std::uint32_t>(orientation + 4 * i);
    // Past a float's range or with no rotation in it, a state stops the renderer's bounds.
    bool sane = true;
    for (double v : {position.x, position.y, position.z})
        sane = sane && std::isfinite(v) && std::abs(v) <= MAX_COORDINATE;
    double length = 0.0;
    for (float f : wxyz) {
        sane = sane && std::isfinite(f);
        length += double(f) * f;
    }
    length = std::sqrt(length);
    // The whole state is dropped here, its dead bit included: a bad coordinate neither moves the
    // object nor kills it. An orientation of (0.0005, 0, 0, 0) is too short and ends here, while
    // (2, 0, 0, 0) goes on and is scaled to (1, 0, 0, 0).
    if (!sane || !(length >= MIN_ORIENTATION_LENGTH))
        return true;
    // A unit orientation is kept bit for bit; any other is scaled to one.
    if (std::abs(length - 1.0) > 1e-5)
        for (float& f : wxyz)
            f = float(f / length);

    // Only X is moved by the block's place: 20 received for a block at X 500 becomes 520. Without
    // a block of this kind the position is taken as it came.
    if (blockRelative)
        if (auto* placed = dynamic_cast<OgreLevelBlock*>(block))
            position.x += placed->getPosition().x;
    owner->changePosition(position.x, position.y, position.z);
    if (hasOrientation)
        if (Ogre::SceneNode* node = rendererNode(owner))
            node->setOrientation(Ogre::Quaternion(wxyz[0], wxyz[1], wxyz[2], wxyz[3]));

    // A living state arms the flag again, so an object that comes back to life can die a second
    // time.
    if (!dead) {
        deathRaised = false;
    } else if (!deathRaised) {
        deathRaised = true;
        // Last: a DEATH listener may delete the object, and this component with it.
        owner->raise(new CharacterChangedEvent(CharacterChangedEvent::DEATH, 0), true);
    }
    return true;
}

} // namespace Lumbra
