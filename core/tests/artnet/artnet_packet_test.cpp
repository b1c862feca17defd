/*
 * Feeds hand-built datagrams to parse_artnet_packet and checks both outcomes: the packet variant
 * it yields or the DropReason it fails with. The datagrams come from the builders in
 * artnet_test_support.h, and single bytes or the length are then altered to reach one guard at a
 * time. The first test pins which outcome each datagram gets; the other two read the fields of an
 * accepted ArtDmx and an accepted ArtPollReply.
 */
#include <gtest/gtest.h>

#include <variant>

#include "artnet/artnet_test_support.h"
#include "core/artnet/artnet_packet.h"

namespace lumvik {
namespace {

using test::Bytes;

TEST(ArtNetPacket, ReadsWhatPassesTheGuardsAndSaysWhyTheRestIsDropped) {
  Bytes bad_id = test::art_poll();
  // Byte 7 is the zero that ends the Art-Net ID, so the comparison has to cover all eight bytes
  // and not just the text.
  bad_id[art_net::kIdField.at + 7] = 'x';
  Bytes short_poll = test::art_poll();
  short_poll.resize(art_poll::kSize - 1);
  Bytes other_version = test::art_dmx(1, {5});
  other_version[art_dmx::kProtVerHi] = 9;  // the version bytes are not looked at
  Bytes truncated = test::art_dmx(1, Bytes(10, 1));
  // Length still declares 10 while only 9 data bytes are left.
  truncated.pop_back();
  Bytes short_reply = test::art_poll_reply_from("x", "y", kLoopbackAddress);
  short_reply.resize(art_poll_reply::kMinSizeRead - 1);

  using Kind = std::variant<DropReason, std::size_t>;  // why it was dropped, or the variant index
  struct Case {
    const char* name;
    Bytes datagram;
    Kind kind;
  };
  const Case cases[] = {
      {"nine bytes", Bytes(9, 0), DropReason::short_header},
      {"wrong ID", bad_id, DropReason::wrong_id},
      {"unknown OpCode", test::art_header(0x9999), DropReason::unknown_opcode},
      {"ArtPoll", test::art_poll(), std::size_t{0}},
      {"ArtPoll under 14 bytes", short_poll, DropReason::short_header},
      {"ArtPollReply", test::art_poll_reply_from("SS", "SoundSwitch", kLoopbackAddress), std::size_t{1}},
      {"ArtPollReply under 207 bytes", short_reply, DropReason::short_header},
      {"ArtDmx", test::art_dmx(1, {5}), std::size_t{2}},
      {"ArtDmx of another version", other_version, std::size_t{2}},
      {"ArtDmx Length 0", test::art_dmx(1, {}), DropReason::length_out_of_range},
      {"ArtDmx Length 513", test::art_dmx(1, Bytes(513, 1)), DropReason::length_out_of_range},
      {"ArtDmx Length past the data", truncated, DropReason::length_past_datagram},
      {"ArtDmx header only", test::art_header(art_net::kOpDmx), DropReason::short_header},
  };
  for (const auto& c : cases) {
    const auto packet = parse_artnet_packet(c.datagram);
    // The kind decides the branch, and each ASSERT ends the test before error() or index() is read
    // from the wrong outcome.
    if (const auto* reason = std::get_if<DropReason>(&c.kind)) {
      ASSERT_FALSE(packet.has_value()) << c.name;
      EXPECT_EQ(drop_reason_key(packet.error()), drop_reason_key(*reason)) << c.name;
    } else {
      ASSERT_TRUE(packet.has_value()) << c.name;
      EXPECT_EQ(packet->index(), std::get<std::size_t>(c.kind)) << c.name;
    }
  }
}

TEST(ArtNetPacket, ReadsArtDmxFieldsAndFifteenBitPortAddress) {
  Bytes datagram = test::art_dmx(0, {1, 2, 3}, 77);
  datagram[art_dmx::kSubUni] = 0x34;
  datagram[art_dmx::kNet] = 0xF2;  // the top bit is not part of the port address
  datagram.push_back(99);  // bytes after Length are not channel data
  const auto packet = parse_artnet_packet(datagram);
  ASSERT_TRUE(packet);
  const auto& dmx = std::get<ArtDmx>(*packet);
  // SubUni is the low byte and Net the high one: 0xF2 without its top bit is 0x72, which gives
  // 0x7234.
  EXPECT_EQ(dmx.port_address, 0x7234);
  EXPECT_EQ(dmx.sequence, 77);
  EXPECT_EQ(Bytes(dmx.data.begin(), dmx.data.end()), (Bytes{1, 2, 3}));
}

TEST(ArtNetPacket, ReadsReplyNamesUpToTheirZeroAndReplacesInvalidUtf8) {
  // C3 A9 is a valid two-byte sequence and must survive, while FF cannot occur in UTF-8 and comes
  // back as EF BF BD, which is U+FFFD.
  auto datagram = test::art_poll_reply_from("SoundSw\xC3\xA9", "Long \xFF name", Ipv4::from_octets(10, 0, 0, 7));
  // A copy, since the parsed packet is a temporary that is gone after this statement.
  const auto reply = std::get<ArtPollReplyIn>(*parse_artnet_packet(datagram));
  EXPECT_EQ(reply.short_name, "SoundSw\xC3\xA9");
  EXPECT_EQ(reply.long_name, "Long \xEF\xBF\xBD name");
  EXPECT_EQ(reply.ip, Ipv4::from_octets(10, 0, 0, 7));
}

}  // namespace
}  // namespace lumvik
