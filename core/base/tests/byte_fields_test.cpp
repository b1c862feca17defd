/*
 * Checks ByteReader and ByteWriter on small arrays, together with the put functions that write at
 * a fixed offset. A field that does not fit must change neither the position nor the bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteFields, reads_little_and_big_endian_fields_in_turn_and_at_offsets) {
  const Bytes bytes{0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAB};
  ByteReader in(bytes);
  EXPECT_EQ(in.u16le(), 0x1234);
  EXPECT_EQ(in.u32le(), 0x12345678u);
  EXPECT_EQ(in.position(), 6u);
  // The same two bytes that read as 0x1234 in little-endian order above.
  EXPECT_EQ(in.u16be_at(0), 0x3412);
  EXPECT_EQ(in.u8_at(6), 0xAB);
  EXPECT_EQ(in.position(), 6u);  // reads at an offset leave the position
}

TEST(ByteFields, a_field_that_passes_the_end_reads_as_nothing_and_moves_nothing) {
  const Bytes bytes{1, 2, 3};
  ByteReader in(bytes);
  ASSERT_EQ(in.u8(), 1);
  // Two bytes are left, too few for either read. The u16le below then gets 2 and 3, which proves
  // that the failed reads did not advance.
  EXPECT_FALSE(in.u32le());
  EXPECT_FALSE(in.bytes(3));
  EXPECT_EQ(in.position(), 1u);
  EXPECT_EQ(in.u16le(), 0x0302);
  EXPECT_FALSE(in.u8());
  EXPECT_FALSE(in.u16le_at(2));
  EXPECT_FALSE(in.bytes_at(4, 0));  // even an empty field must start inside or at the end
  EXPECT_TRUE(in.bytes_at(3, 0));
  // Adding the field's size to this offset would wrap round to 1 and seem to fit.
  EXPECT_FALSE(in.u16le_at(SIZE_MAX));
}

TEST(ByteFields, writes_appended_fields_and_refuses_fixed_ones_past_the_end) {
  Bytes out;
  const Bytes tail{9, 8};
  ByteWriter(out).u8(7).u16le(0x1234).u32le(0x12345678).bytes(tail);
  EXPECT_EQ(out, (Bytes{7, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 9, 8}));

  Bytes fixed(4, 0);
  EXPECT_TRUE(put_u16be(fixed, 0, 0x0102));
  EXPECT_TRUE(put_u16le(fixed, 2, 0x0304));
  // Offset 3 plus two bytes passes the end of four; the final comparison shows that not even the
  // first byte was written.
  EXPECT_FALSE(put_u16le(fixed, 3, 0xFFFF));
  EXPECT_FALSE(put_bytes(fixed, 2, Bytes{1, 2, 3}));
  EXPECT_EQ(fixed, (Bytes{1, 2, 4, 3}));
}

}  // namespace
}  // namespace lumvik
