/*
 * Packs bits into a growing byte vector and reads them back through a separate offset. bitsUsed
 * marks the write end and readOffset the read position, both counted in bits from the start, so
 * writing never moves the reader. When position and count are both whole bytes the data is copied
 * in bulk; otherwise it goes bit by bit.
 */
#include "network/BitStream.h"

#include <cstring>

namespace Lumbra {

BitStream::BitStream(const unsigned char* input, std::size_t length)
    : data(input, input + length), bitsUsed(length * 8)
{}

void BitStream::Write1()
{
    WriteBit(true);
}

void BitStream::Write0()
{
    WriteBit(false);
}

void BitStream::WriteBit(bool bit)
{
    // At a multiple of 8 no started byte is left, so a zero byte is added and the OR below only
    // has to set ones. With bitsUsed at 10 the mask is 0x80 >> 2 = 0x20, in the second byte.
    if (bitsUsed % 8 == 0)
        data.push_back(0);
    if (bit)
        data.back() |= static_cast<unsigned char>(0x80u >> (bitsUsed % 8));
    ++bitsUsed;
}

void BitStream::WriteBits(const unsigned char* input, std::size_t numberOfBits)
{
    if (bitsUsed % 8 == 0 && numberOfBits % 8 == 0) {
        data.insert(data.end(), input, input + numberOfBits / 8);
        bitsUsed += numberOfBits;
        return;
    }
    for (std::size_t i = 0; i < numberOfBits; ++i)
        WriteBit((input[i / 8] & (0x80u >> (i % 8))) != 0);
}

void BitStream::WriteAlignedBytes(const unsigned char* input, std::size_t numberOfBytes)
{
    AlignWriteToByteBoundary();
    WriteBits(input, numberOfBytes * 8);
}

void BitStream::Write(const BitStream& other)
{
    WriteBits(other.data.data(), other.bitsUsed);
}

// Rounds up to the bytes held: 10 bits used occupy 2 bytes, so bitsUsed becomes 16, and 16 stays
// 16.
void BitStream::AlignWriteToByteBoundary()
{
    // The bits of the started byte are already zero.
    bitsUsed = data.size() * 8;
}

bool BitStream::ReadBit(bool& bit)
{
    if (GetNumberOfUnreadBits() < 1)
        return false;
    bit = (data[readOffset / 8] & (0x80u >> (readOffset % 8))) != 0;
    ++readOffset;
    return true;
}

bool BitStream::ReadBits(unsigned char* output, std::size_t numberOfBits)
{
    if (GetNumberOfUnreadBits() < numberOfBits)
        return false;
    if (readOffset % 8 == 0 && numberOfBits % 8 == 0) {
        std::memcpy(output, data.data() + readOffset / 8, numberOfBits / 8);
        readOffset += numberOfBits;
        return true;
    }
    // The loop below only sets ones, so old contents must go first; 10 bits clear 2 bytes.
    std::memset(output, 0, (numberOfBits + 7) / 8);
    for (std::size_t i = 0; i < numberOfBits; ++i) {
        bool bit = false;
        ReadBit(bit);
        if (bit)
            output[i / 8] |= static_cast<unsigned char>(0x80u >> (i % 8));
    }
    return true;
}

bool BitStream::ReadAlignedBytes(unsigned char* output, std::size_t numberOfBytes)
{
    // Aligning can succeed and the read still fail, so the offset from before both is put back.
    const std::size_t start = readOffset;
    if (!AlignReadToByteBoundary() || !ReadBits(output, numberOfBytes * 8)) {
        readOffset = start;
        return false;
    }
    return true;
}

bool BitStream::IgnoreBits(std::size_t numberOfBits)
{
    // Comparing with the unread count, instead of adding to readOffset first, keeps a huge count
    // from wrapping round.
    if (GetNumberOfUnreadBits() < numberOfBits)
        return false;
    readOffset += numberOfBits;
    return true;
}

bool BitStream::AlignReadToByteBoundary()
{
    // Offset 10 gives 17 / 8 * 8 = 16, and 16 stays 16. With only 10 bits used, offset 9 also
    // rounds to 16 and is refused.
    const std::size_t aligned = (readOffset + 7) / 8 * 8;
    if (aligned > bitsUsed)
        return false;
    readOffset = aligned;
    return true;
}

} // namespace Lumbra
