/*
 * Pins down the byte layout of BitStream and how it behaves at the end of its data. Most tests
 * compare the written bytes directly or read them through a second stream built on the same bytes.
 * Such a reader sees whole bytes, so it may hold a few zero bits after the last one written.
 */
#include "network/BitStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lumbra::BitStream;

std::vector<unsigned char> bytesOf(const BitStream& s)
{
    return std::vector<unsigned char>(s.GetData(), s.GetData() + s.GetNumberOfBytesUsed());
}

TEST(BitStreamTest, BitsFillEachByteFromItsHighBitDown)
{
    BitStream s;
    s.Write1();
    s.Write0();
    s.Write1();
    const unsigned char id = 0x67;
    s.WriteBits(&id, 8);
    EXPECT_EQ(s.GetNumberOfBitsUsed(), 11u);
    // 101 then 0110 0111: 1010 1100 111(0 0000)
    EXPECT_EQ(bytesOf(s), (std::vector<unsigned char>{0xAC, 0xE0}));
}

TEST(BitStreamTest, AlignedBytesStartOnTheNextWholeByte)
{
    BitStream s;
    s.Write1();
    const unsigned char record[2] = {0x12, 0x34};
    s.WriteAlignedBytes(record, 2);
    // The single bit takes a byte of its own, 1000 0000, and the record follows unshifted.
    EXPECT_EQ(bytesOf(s), (std::vector<unsigned char>{0x80, 0x12, 0x34}));

    BitStream r(s.GetData(), s.GetNumberOfBytesUsed());
    bool bit = false;
    ASSERT_TRUE(r.ReadBit(bit));
    EXPECT_TRUE(bit);
    unsigned char read[2] = {};
    ASSERT_TRUE(r.ReadAlignedBytes(read, 2));
    EXPECT_EQ(read[0], 0x12);
    EXPECT_EQ(read[1], 0x34);
    // The aligned read skips the seven padding bits as well, so all 24 bits are used up.
    EXPECT_EQ(r.GetNumberOfUnreadBits(), 0u);
}

TEST(BitStreamTest, AppendingAStreamKeepsItsBitsInOrder)
{
    BitStream payload;
    payload.Write1();
    const unsigned char id = 103;
    BitStream message;
    message.WriteBits(&id, 8);
    message.Write(payload);
    // Only the one used bit of the payload is appended, not its whole byte: 8 + 1 = 9.
    EXPECT_EQ(message.GetNumberOfBitsUsed(), 9u);
    EXPECT_EQ(bytesOf(message), (std::vector<unsigned char>{103, 0x80}));
}

TEST(BitStreamTest, UnalignedBytesRoundTrip)
{
    BitStream s;
    s.Write0();
    const unsigned char text[] = {'a', 0, 0xFF};
    // Starting at bit 1, each of the three bytes is split over two bytes of the stream.
    s.WriteBits(text, 24);
    s.Write1();
    BitStream r(s.GetData(), s.GetNumberOfBytesUsed());
    bool bit = true;
    unsigned char read[3] = {};
    ASSERT_TRUE(r.ReadBit(bit));
    ASSERT_TRUE(r.ReadBits(read, 24));
    EXPECT_FALSE(bit);
    EXPECT_EQ(std::vector<unsigned char>(read, read + 3),
              std::vector<unsigned char>(text, text + 3));
    ASSERT_TRUE(r.ReadBit(bit));
    EXPECT_TRUE(bit);
}

// A read past the end fails and leaves the read position where it was.
TEST(BitStreamTest, ReadsPastTheEndFailWithoutMoving)
{
    const unsigned char data[2] = {0xFF, 0x00};
    struct Case {
        const char* name;
        std::size_t skipBits;
        bool (*read)(BitStream&);
    };
    // Each row asks for more than the 16 bits there are: 17 at once, two aligned bytes when only
    // the second byte is left, one bit after all 16, and 3 + 14 = 17.
    const Case cases[] = {
        {"bits", 0,
         [](BitStream& s) {
             unsigned char b[3];
             return s.ReadBits(b, 17);
         }},
        {"aligned", 1,
         [](BitStream& s) {
             unsigned char b[2];
             return s.ReadAlignedBytes(b, 2);
         }},
        {"bit", 16,
         [](BitStream& s) {
             bool b;
             return s.ReadBit(b);
         }},
        {"ignore", 3, [](BitStream& s) { return s.IgnoreBits(14); }},
    };
    for (const Case& c : cases) {
        BitStream s(data, sizeof data);
        ASSERT_TRUE(s.IgnoreBits(c.skipBits)) << c.name;
        EXPECT_FALSE(c.read(s)) << c.name;
        // For the aligned row this means that the step to the byte boundary is undone too: the
        // offset stays at 1 and does not end at 8.
        EXPECT_EQ(s.GetReadOffset(), c.skipBits) << c.name;
    }
}

} // namespace
