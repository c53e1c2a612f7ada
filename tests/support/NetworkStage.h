#pragma once

#include "app/Current.h"
#include "core/Character.h"
#include "core/Event.h"
#include "core/GameObjectCollection.h"
#include "core/LevelEvent.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelBlock.h"
#include "network/BitStream.h"
#include "network/ReplicatingNetworkComponent.h"

#include <cstring>
#include <random>

#include <string>
#include <vector>

namespace NetworkTest {

// A level whose blocks are placed by hand, without a scene: the network layer needs only their
// names, places and objects.
class StageLevel : public Lumbra::OgreLevel {
public:
    StageLevel() : OgreLevel("stage@L_") {}

    // Lists the block in play order and, unless only listed, loads it centred on x.
    Lumbra::OgreLevelBlock* addPlacedBlock(const std::string& file, int x, bool load = true,
                                           const std::string& owner = "L")
    {
        addBlock(file, owner);
        auto* block = new Lumbra::OgreLevelBlock(blockIDs.back());
        block->setWidth(1000);
        block->setXPosition(x);
        if (load)
            loadedBlocks.push_back(block);
        else
            delete block;
        return load ? block : nullptr;
    }

    // The two players, each with a block-relative network component; the first is active.
    Lumbra::Character* addPlayers(const std::string& activeId, const std::string& otherId);
};

// A character with a network component, as the game flow gives the players one.
inline Lumbra::Character* networkedCharacter(const std::string& id, bool blockRelative)
{
    auto* character = new Lumbra::Character(id);
    character->setHealth(100);
    auto* component = new Lumbra::ReplicatingNetworkComponent(id + "network");
    component->setBlockRelative(blockRelative);
    character->addGOC(component);
    return character;
}

inline Lumbra::Character* StageLevel::addPlayers(const std::string& activeId,
                                                 const std::string& otherId)
{
    auto* active = networkedCharacter(activeId, true);
    setPlayerObject1(active);
    setPlayerObject2(networkedCharacter(otherId, true));
    setActivePlayer(active);
    return active;
}

inline Lumbra::ReplicatingNetworkComponent* networkOf(Lumbra::GameObject* object)
{
    return dynamic_cast<Lumbra::ReplicatingNetworkComponent*>(
        object->getComponent("Lumbra::NetworkComponent"));
}

// A hand-made object state appended to s: position record, optional orientation, dead bit.
inline void writeObjectState(Lumbra::BitStream& s, double x, double y, double z, bool orientation,
                             bool dead)
{
    unsigned char record[32] = {};
    const double xyz[3] = {x, y, z};
    std::memcpy(record + 8, xyz, sizeof xyz); // the test machines are little-endian
    s.WriteAlignedBytes(record, sizeof record);
    s.WriteBit(orientation);
    if (orientation) {
        const float wxyz[4] = {1, 0, 0, 0};
        s.WriteBits(reinterpret_cast<const unsigned char*>(wxyz), 128);
    }
    s.WriteBit(dead);
}

// The same on a stream of its own (appending it to another would not keep its alignment).
inline Lumbra::BitStream objectState(double x, double y, double z, bool orientation, bool dead)
{
    Lumbra::BitStream s;
    writeObjectState(s, x, y, z, orientation, dead);
    return s;
}

// A name as messages carry it: its length plus one, then the name and a zero byte.
inline void writeName(Lumbra::BitStream& s, const std::string& name)
{
    const auto length = static_cast<unsigned char>(name.size() + 1);
    s.WriteBits(&length, 8);
    s.WriteBits(reinterpret_cast<const unsigned char*>(name.c_str()), length * 8u);
}

// The bytes of a whole message: the id, then the payload.
inline std::vector<unsigned char> message(unsigned char id, const Lumbra::BitStream& payload)
{
    Lumbra::BitStream m;
    m.WriteBits(&id, 8);
    m.Write(payload);
    return std::vector<unsigned char>(m.GetData(), m.GetData() + m.GetNumberOfBytesUsed());
}

inline std::vector<unsigned char> textMessage(unsigned char id, const std::string& text)
{
    std::vector<unsigned char> bytes{id};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// A message with the id and length random bytes after it.
inline std::vector<unsigned char> randomMessage(std::mt19937& random, unsigned char id,
                                                std::size_t length)
{
    std::vector<unsigned char> bytes(length + 1);
    bytes[0] = id;
    for (std::size_t i = 1; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(random());
    return bytes;
}

// A block message as the other side sends it for block b2: the other player's state, then an
// object named for a block of its own.
inline std::vector<unsigned char> fuzzBlockMessage(const std::string& secondObject)
{
    Lumbra::BitStream payload;
    writeName(payload, "b2@L_");
    writeName(payload, "x_p_two_network");
    writeObjectState(payload, 1, 2, 3, true, true);
    writeName(payload, secondObject);
    writeObjectState(payload, 4, 5, 6, false, false);
    return message(102, payload);
}

// The singletons the network layer reads, and a level recorded as the current one.
class Stage {
public:
    Stage()
    {
        current = new Lumbra::Current();
        collection = new Lumbra::GameObjectCollection();
        current->level = &level;
        current->multiplayer = true;
    }
    ~Stage()
    {
        current->level = nullptr;
        delete current;
        delete collection;
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    StageLevel level;
    Lumbra::Current* current;
    Lumbra::GameObjectCollection* collection;
};

// Every event raised on a dispatcher, as type and message (or value).
class EventLog {
public:
    void record(Lumbra::Event* e);
    std::vector<std::string> types;
    std::vector<std::string> messages;
    int count(const std::string& type) const;
};

} // namespace NetworkTest
