/*
 * Builds and reads the messages as bit streams. On the sending side begin writes the id and the
 * other builders add their payload behind it; on the receiving side split takes the id off, and
 * the matching read method continues from the payload's read position. Payloads carry no type or
 * total length, so the reads must follow the order of the writes.
 */
#include "network/NetworkMessageCodec.h"

#include "network/NetworkComponent.h"

namespace Lumbra {

BitStream NetworkMessageCodec::begin(MessageId id)
{
    BitStream message;
    const std::uint8_t byte = id;
    // Exactly eight bits, so the payload starts at the second byte, where split begins it.
    message.WriteBits(&byte, 8);
    return message;
}

BitStream NetworkMessageCodec::text(MessageId id, const std::string& text)
{
    BitStream message = begin(id);
    // No length is written: readText takes all that is left, so nothing may follow the text.
    message.WriteBits(reinterpret_cast<const unsigned char*>(text.data()), text.size() * 8);
    return message;
}

BitStream NetworkMessageCodec::ready(bool ready)
{
    BitStream message = begin(ID_READY);
    message.WriteBit(ready);
    return message;
}

BitStream NetworkMessageCodec::playerUpdate(const NetworkComponent& player)
{
    // The id is a whole byte, so the state's aligned bytes land where they would on a stream of
    // their own.
    BitStream message = begin(ID_PLAYER_UPDATE);
    player.serialize(message);
    return message;
}

bool NetworkMessageCodec::beginLevelBlock(const std::string& blockName, BitStream& message)
{
    if (blockName.size() > MAX_NAME)
        return false;
    message = begin(ID_LEVEL_BLOCK);
    writeName(message, blockName);
    return true;
}

bool NetworkMessageCodec::appendObject(BitStream& message, const NetworkComponent& component)
{
    const std::string name = component.getID();
    if (name.size() > MAX_NAME)
        return false;
    writeName(message, name);
    component.serialize(message);
    return true;
}

void NetworkMessageCodec::writeName(BitStream& stream, const std::string& name)
{
    // The length includes the zero byte: "box" gives 4, then four bytes. A name of 255 would wrap
    // to 0, so callers check MAX_NAME first.
    const auto length = static_cast<unsigned char>(name.size() + 1);
    stream.WriteBits(&length, 8);
    stream.WriteBits(reinterpret_cast<const unsigned char*>(name.c_str()), length * 8u);
}

bool NetworkMessageCodec::split(const unsigned char* data, std::size_t length, std::uint8_t& id,
                                BitStream& payload)
{
    if (!data || length == 0)
        return false;
    id = data[0];
    payload = BitStream(data + 1, length - 1);
    return true;
}

std::string NetworkMessageCodec::readText(BitStream& payload)
{
    // Whole bytes only: 19 unread bits give two characters, and the last three bits stay unread.
    std::string text(payload.GetNumberOfUnreadBits() / 8, '\0');
    payload.ReadBits(reinterpret_cast<unsigned char*>(text.data()), text.size() * 8);
    return text;
}

bool NetworkMessageCodec::readReady(BitStream& payload, bool& ready)
{
    return payload.ReadBit(ready);
}

bool NetworkMessageCodec::readName(BitStream& stream, std::string& name)
{
    unsigned char length = 0;
    if (!stream.ReadBits(&length, 8) || length == 0)
        return false;
    std::string bytes(length, '\0');
    if (!stream.ReadBits(reinterpret_cast<unsigned char*>(bytes.data()), length * 8u))
        return false;
    // The first zero byte must also be the last byte, so no name holds a zero inside it.
    if (bytes.back() != '\0' || bytes.find('\0') != bytes.size() - 1)
        return false;
    bytes.pop_back();
    name = bytes;
    return true;
}

std::string NetworkMessageCodec::printable(const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // As unsigned, bytes from 0x80 up pass the test below, so UTF-8 text stays whole, and the
        // shifts give valid indexes into hex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            line += "\\x";
            line += hex[byte >> 4];
            line += hex[byte & 0xf];
        }
    }
    return line;
}

bool NetworkMessageCodec::isResult(const std::string& text)
{
    return text == "WIN" || text == "LOSE";
}

} // namespace Lumbra
