#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumbra {

// The bits of one network message. Bits fill each byte from its high bit down; aligned writes and
// reads first move on to the next whole byte. Every read checks the bounds and returns false,
// leaving the read position alone, instead of reading past the end, so a received message can be
// parsed without trusting its sender.
class BitStream {
public:
    BitStream() = default;
    // A copy of length bytes (all of their bits count as written).
    BitStream(const unsigned char* data, std::size_t length);

    void Write1();
    void Write0();
    void WriteBit(bool bit);
    // The first numberOfBits bits of input, each byte from its high bit down.
    void WriteBits(const unsigned char* input, std::size_t numberOfBits);
    void WriteAlignedBytes(const unsigned char* input, std::size_t numberOfBytes);
    // Appends every written bit of other.
    void Write(const BitStream& other);

    bool ReadBit(bool& bit);
    // Fills whole bytes of output from the high bit down; a last partial byte keeps its bits in
    // its high end.
    bool ReadBits(unsigned char* output, std::size_t numberOfBits);
    bool ReadAlignedBytes(unsigned char* output, std::size_t numberOfBytes);
    bool IgnoreBits(std::size_t numberOfBits);
    void AlignWriteToByteBoundary();
    bool AlignReadToByteBoundary();
    void ResetReadPointer() { readOffset = 0; }

    std::size_t GetNumberOfBitsUsed() const { return bitsUsed; }
    std::size_t GetNumberOfBytesUsed() const { return data.size(); }
    std::size_t GetNumberOfUnreadBits() const { return bitsUsed - readOffset; }
    std::size_t GetReadOffset() const { return readOffset; }
    const unsigned char* GetData() const { return data.data(); }

private:
    std::vector<unsigned char> data;
    std::size_t bitsUsed = 0;
    std::size_t readOffset = 0;
};

} // namespace Lumbra
