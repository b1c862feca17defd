#include <gtest/gtest.h>

#include <variant>

#include "artnet/artnet_test_support.h"
#include "core/artnet/artnet_packet.h"

namespace lumvik {
namespace {

using test::Bytes;

TEST(ArtNetPacket, RejectsWhatFailsAGuardAndReadsWhatPasses) {
  Bytes bad_id = test::art_poll();
  bad_id[7] = 'x';
  Bytes short_poll = test::art_poll();
  short_poll.resize(13);
  Bytes other_version = test::art_dmx(1, {5});
  other_version[10] = 9;  // the version bytes are not looked at
  Bytes truncated = test::art_dmx(1, Bytes(10, 1));
  truncated.pop_back();
  Bytes short_reply = test::art_poll_reply_from("x", "y", kLoopbackAddress);
  short_reply.resize(206);

  struct Case {
    const char* name;
    Bytes datagram;
    int kind;  // -1 rejected, else the variant index
  };
  const Case cases[] = {
      {"nine bytes", Bytes(9, 0), -1},
      {"wrong ID", bad_id, -1},
      {"unknown OpCode", test::art_header(0x9999), -1},
      {"ArtPoll", test::art_poll(), 0},
      {"ArtPoll under 14 bytes", short_poll, -1},
      {"ArtPollReply", test::art_poll_reply_from("SS", "SoundSwitch", kLoopbackAddress), 1},
      {"ArtPollReply under 207 bytes", short_reply, -1},
      {"ArtDmx", test::art_dmx(1, {5}), 2},
      {"ArtDmx of another version", other_version, 2},
      {"ArtDmx Length 0", test::art_dmx(1, {}), -1},
      {"ArtDmx Length 513", test::art_dmx(1, Bytes(513, 1)), -1},
      {"ArtDmx Length past the data", truncated, -1},
      {"ArtDmx header only", test::art_header(0x5000), -1},
  };
  for (const auto& c : cases) {
    const auto packet = parse_artnet_packet(c.datagram);
    if (c.kind < 0) {
      EXPECT_FALSE(packet.has_value()) << c.name;
    } else {
      ASSERT_TRUE(packet.has_value()) << c.name;
      EXPECT_EQ(static_cast<int>(packet->index()), c.kind) << c.name;
    }
  }
}

TEST(ArtNetPacket, ReadsArtDmxFieldsAndFifteenBitPortAddress) {
  Bytes datagram = test::art_dmx(0, {1, 2, 3}, 77);
  datagram[14] = 0x34;  // SubUni
  datagram[15] = 0xF2;  // Net: the top bit is not part of the port address
  datagram.push_back(99);  // bytes after Length are not channel data
  const auto packet = parse_artnet_packet(datagram);
  ASSERT_TRUE(packet);
  const auto& dmx = std::get<ArtDmx>(*packet);
  EXPECT_EQ(dmx.port_address, 0x7234);
  EXPECT_EQ(dmx.sequence, 77);
  EXPECT_EQ(Bytes(dmx.data.begin(), dmx.data.end()), (Bytes{1, 2, 3}));
}

TEST(ArtNetPacket, ReadsReplyNamesUpToTheirZeroAndReplacesInvalidUtf8) {
  auto datagram = test::art_poll_reply_from("SoundSw\xC3\xA9", "Long \xFF name", Ipv4::from_octets(10, 0, 0, 7));
  const auto reply = std::get<ArtPollReplyIn>(*parse_artnet_packet(datagram));
  EXPECT_EQ(reply.short_name, "SoundSw\xC3\xA9");
  EXPECT_EQ(reply.long_name, "Long \xEF\xBF\xBD name");
  EXPECT_EQ(reply.ip, Ipv4::from_octets(10, 0, 0, 7));
}

}  // namespace
}  // namespace lumvik
