#pragma once

#include "network/BitStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Lumbra {

class NetworkComponent;

// The wire layout of the messages between the two players: an id byte, then a payload the id
// decides. Texts (chat, start, result) are the payload's whole bytes; ready is one bit; a player
// update is one object state; a level block is the block's name, then each networked object's
// name and state. A name is a length byte (its length plus one), the name and a zero byte. Object
// states are laid out by the network component that writes them. Every read checks the bounds,
// so a received message can be decoded without trusting its sender.
class NetworkMessageCodec {
public:
    enum MessageId : std::uint8_t {
        ID_CHAT = 100,
        ID_PLAYER_UPDATE = 101,
        ID_LEVEL_BLOCK = 102,
        ID_READY = 103,
        ID_START = 104,
        ID_RESULT = 105,
    };

    // The longest name: it and its zero byte fit a length byte.
    static constexpr std::size_t MAX_NAME = 254;

    // ID_CHAT, ID_START or ID_RESULT with its text.
    static BitStream text(MessageId id, const std::string& text);
    static BitStream ready(bool ready);
    static BitStream playerUpdate(const NetworkComponent& player);
    // Starts a level block message in message; false, with nothing written, for a name that is
    // too long.
    static bool beginLevelBlock(const std::string& blockName, BitStream& message);
    // Appends one object's name and state to a level block message; false, with nothing written,
    // when the component's name is too long.
    static bool appendObject(BitStream& message, const NetworkComponent& component);

    // Splits a received message into its id and its payload; false for an empty message.
    static bool split(const unsigned char* data, std::size_t length, std::uint8_t& id,
                      BitStream& payload);
    static std::string readText(BitStream& payload);
    static bool readReady(BitStream& payload, bool& ready);
    // False for a name whose length byte is 0, runs past the end, or whose only zero byte is not
    // its last.
    static bool readName(BitStream& stream, std::string& name);

    // Received text as one line: control characters written as escapes (\n, \x1b), so that
    // what a peer sends cannot start lines of its own on the console. Other bytes stay.
    static std::string printable(const std::string& text);
    // The results a game ends with.
    static bool isResult(const std::string& text);

private:
    static BitStream begin(MessageId id);
    static void writeName(BitStream& stream, const std::string& name);
};

} // namespace Lumbra
