#include <gtest/gtest.h>

#include "core/dmx/dmx_message.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(DmxMessage, EncodesRecordsLittleEndianBackToBack) {
  const std::vector<DirtyUniverse> universes{{0x0102, {9, 8}}, {0x7FFF, {}}};
  EXPECT_EQ(encode_dmx_message(universes), (Bytes{0x02, 0x01, 2, 0, 9, 8, 0xFF, 0x7F, 0, 0}));
  const auto decoded = decode_dmx_message(encode_dmx_message(universes));
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(decoded[0].port_address, 0x0102);
  EXPECT_EQ(decoded[0].data, (Bytes{9, 8}));
  EXPECT_EQ(decoded[1].port_address, 0x7FFF);
}

TEST(DmxMessage, DecodingStopsAtARecordTooLongOrRunningPastTheEnd) {
  Bytes full_universe = {1, 0, 0x00, 0x02};  // 512 values
  full_universe.resize(4 + 512, 5);
  struct Case {
    const char* name;
    Bytes message;
    std::size_t records;
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"a whole 512-value record", full_universe, 1},
      {"length 513 ends the message", {1, 0, 0x01, 0x02, 7}, 0},
      {"record running past the end", {1, 0, 2, 0, 7, 2, 0, 3, 0, 1}, 1},
      {"trailing partial header", {1, 0, 1, 0, 7, 9}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_dmx_message(c.message).size(), c.records) << c.name;
  }
}

}  // namespace
}  // namespace lumvik
