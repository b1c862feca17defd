/*
 * Checks the binary message that carries DMX universes, in both directions and when two messages
 * are merged. A record is a port address and a length, each two bytes with the low byte first,
 * followed by that many values. A golden JSON file fixes the exact bytes, and hand-made messages
 * cover damaged input.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/dmx/dmx_message.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;
using nlohmann::json;

json read_golden() {
  std::ifstream in(LUMVIK_DMX_MESSAGE_GOLDEN);
  return json::parse(in);
}

Bytes from_hex(const std::string& hex) {
  Bytes bytes;
  // Two digits make one byte; a single digit left at the end is ignored.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::vector<DirtyUniverse> records_of(const json& records) {
  std::vector<DirtyUniverse> universes;
  for (const auto& record : records) {
    universes.push_back({record["portAddress"].get<std::uint16_t>(), record["values"].get<Bytes>()});
  }
  return universes;
}

void expect_same_records(const std::vector<DirtyUniverse>& read, const std::vector<DirtyUniverse>& expected) {
  // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only this
  // helper, not the calling test.
  ASSERT_EQ(read.size(), expected.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].port_address, expected[i].port_address) << i;
    EXPECT_EQ(read[i].data, expected[i].data) << i;
  }
}

TEST(DmxMessage, WritesAndReadsTheGoldenMessageTheChannelSharesWithThePages) {
  const json golden = read_golden();
  const auto records = records_of(golden["records"]);
  ASSERT_FALSE(records.empty());
  const Bytes message = from_hex(golden["hex"]);
  EXPECT_EQ(encode_dmx_message(records), message);
  expect_same_records(decode_dmx_message(message), records);
  // A record that claims 513 values ends the message; the records before it are kept.
  expect_same_records(decode_dmx_message(from_hex(golden["endsEarly"]["hex"])),
                      records_of(golden["endsEarly"]["records"]));
}

TEST(DmxMessage, DecodingStopsAtARecordTooLongOrRunningPastTheEnd) {
  Bytes full_universe = {1, 0, 0x00, 0x02};  // 512 values
  full_universe.resize(4 + 512, 5);
  struct Case {
    const char* name;
    Bytes message;
    std::size_t records;
  };
  // Length bytes 0x01, 0x02 mean 513, one above the limit. In the case that runs past the end, the
  // first record takes 7 and 2 as its values; the rest reads as address 0x0300 with length 256 and
  // no values behind it, so one record remains.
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

TEST(DmxMessage, MergingKeepsEveryUniverseWithItsNewestValues) {
  const Bytes older = encode_dmx_message(std::vector<DirtyUniverse>{{1, {10, 11}}, {2, {20}}});
  const Bytes newer = encode_dmx_message(std::vector<DirtyUniverse>{{3, {30}}, {1, {12, 13, 14}}});
  // Universe 1 keeps its place from the older message but takes all three newer values; universe 3
  // is new and goes to the end.
  expect_same_records(decode_dmx_message(merge_dmx_messages(older, newer)),
                      {{1, {12, 13, 14}}, {2, {20}}, {3, {30}}});
  // With nothing older, the newer order stays as it is: 3 before 1, not sorted.
  expect_same_records(decode_dmx_message(merge_dmx_messages({}, newer)), {{3, {30}}, {1, {12, 13, 14}}});
}

}  // namespace
}  // namespace lumvik
