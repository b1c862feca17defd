/*
 * Checks how a node's reply to a poll is built, addressed and sent. One group of tests feeds a
 * configuration and the facts of a single reply to build_poll_reply and reads the resulting bytes
 * at the offsets given by the layout constants. The other two take the decisions around it: which
 * address and MAC to advertise to a given poller, and which endpoints the reply goes to, in which
 * order. Tables of cases compare whole results, so a changed order or an extra destination also
 * fails.
 */
#include <gtest/gtest.h>

#include "artnet/artnet_test_support.h"
#include "core/artnet/poll_reply.h"
#include "core/base/byte_reader.h"

namespace lumvik {
namespace {

using test::Bytes;

const Ipv4 kLan = Ipv4::from_octets(192, 168, 1, 5);
const Ipv4 kPoller = Ipv4::from_octets(192, 168, 1, 20);
const MacAddress kMac{0x02, 0x11, 0x22, 0x33, 0x44, 0x55};

// Loopback has neither a broadcast address nor a MAC, and its last field is true. The cases below
// depend on these gaps, for example when a loopback poll must yield no MAC.
std::vector<NetInterface> rig_interfaces() {
  return {
      {"lo", kLoopbackAddress, Ipv4::from_octets(255, 0, 0, 0), std::nullopt, std::nullopt, true},
      {"eth0", kLan, Ipv4::from_octets(255, 255, 255, 0), Ipv4::from_octets(192, 168, 1, 255), kMac, false},
  };
}

namespace field = art_poll_reply;

TEST(PollReply, DefaultReplyMatchesTheLayoutByteForByte) {
  const PollReply reply = build_poll_reply(default_node_config(), PollReplyFacts{kLan, kMac, true, 0});
  // The text prints the passed count plus one, so 0 appears as [0001].
  EXPECT_EQ(Bytes(reply.begin(), reply.end()),
            test::expected_default_reply(kLan, kMac, true, "#0001 [0001] Power On Tests successful"));

  // The printed count has four digits and wraps: 9999 plus one appears as [0000]. The missing MAC
  // and the false flag must change the expected bytes too.
  const PollReply quiet = build_poll_reply(default_node_config(), PollReplyFacts{kLan, std::nullopt, false, 9999});
  EXPECT_EQ(Bytes(quiet.begin(), quiet.end()),
            test::expected_default_reply(kLan, std::nullopt, false, "#0001 [0000] Power On Tests successful"));
}

TEST(PollReply, PortAddressesSetSwitchesAndMustShareNetAndSubNet) {
  NodeConfig config;
  // A port address splits into Net (bits 8 to 14), SubNet (bits 4 to 7) and universe (bits 0 to
  // 3). 0x10 to 0x13 are therefore Net 0, SubNet 1, universes 0 to 3. The fifth, 0x200, has Net 2
  // and would be refused if it were compared.
  config.port_addresses = {0x10, 0x11, 0x12, 0x13, 0x200};  // the fifth is neither compared nor advertised
  config.style_visual = true;
  ASSERT_FALSE(check_reply_port_addresses(config.port_addresses));
  const PollReply reply = build_poll_reply(config, PollReplyFacts{kLan, std::nullopt, false, 0});
  EXPECT_EQ(reply[field::kNetSwitch], 0);
  EXPECT_EQ(reply[field::kSubSwitch], 1);
  EXPECT_EQ(ByteReader(reply).u16be_at(field::kNumPortsHi), 4);
  EXPECT_EQ(Bytes(reply.begin() + field::kSwOut.at, reply.begin() + field::kSwOut.at + 4), (Bytes{0, 1, 2, 3}));
  EXPECT_EQ(reply[field::kStyle], 0x06);  // a visualiser

  // 0x1234 gives Net 0x12, SubNet 3 and universe 4; 0x1235 differs only in its universe, so the
  // two can share one reply.
  config.port_addresses = {0x1234, 0x1235};
  const PollReply two = build_poll_reply(config, PollReplyFacts{kLan, std::nullopt, false, 0});
  EXPECT_EQ(two[field::kNetSwitch], 0x12);
  EXPECT_EQ(two[field::kSubSwitch], 0x03);
  EXPECT_EQ(ByteReader(two).u16be_at(field::kNumPortsHi), 2);
  // With two ports in use, the type of the third slot stays zero.
  EXPECT_EQ(two[field::kPortTypes.at + 2], 0x00);

  EXPECT_EQ(check_reply_port_addresses({}), "need at least one port address");
  // 0 and 0x100 differ in Net, while 0 and 0x10 on the next line differ in SubNet; either
  // difference is enough to refuse the list.
  EXPECT_EQ(check_reply_port_addresses({0, 0x100}), "all advertised port addresses must share Net and SubNet");
  EXPECT_EQ(check_reply_port_addresses({0, 0x10}), "all advertised port addresses must share Net and SubNet");
}

TEST(PollReply, NamesKeepOnlyPrintableAsciiWithinTheirFields) {
  NodeConfig config;
  config.short_name = "Lüm\tvik-0123456789abcdefghij";  // 30 characters
  const PollReply reply = build_poll_reply(config, PollReplyFacts{kLan, std::nullopt, false, 0});
  // Reading as a C string stops at the first zero byte, so the field needs its terminator. Both
  // bytes of the ü and the tab are dropped before the cut, which leaves room for 17 characters
  // plus the zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.data() + field::kShortName.at)), "Lmvik-0123456789a");
  EXPECT_EQ(reply[field::kShortName.at + field::kShortName.size - 1], 0);
  // The long name starts from the filtered but uncut short name, so the letters after "a" are
  // still there.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.data() + field::kLongName.at)),
            "Lmvik-0123456789abcdefghij 3D visualizer");
}

TEST(PollReply, AdvertisesTheFacingInterfaceInSharedModeAndTheBindAddressInOwnMode) {
  struct Case {
    const char* name;
    NodeConfig config;
    Ipv4 poller;
    Ipv4 advertised;
    bool has_facing;
    bool has_mac;
  };
  const Case cases[] = {
      {"shared, poller on the LAN", default_node_config(), kPoller, kLan, true, true},
      {"shared, poll from this computer's LAN address", default_node_config(), kLan, kLan, true, true},
      {"shared, poll from loopback", default_node_config(), kLoopbackAddress, kLoopbackAddress, true, false},
      {"shared, poller on no subnet of ours", default_node_config(), Ipv4::from_octets(10, 9, 9, 9),
       kLoopbackAddress, false, false},
      {"own 127.0.0.1, poller on the LAN", own_address_node_config(kLoopbackAddress), kPoller, kLoopbackAddress,
       true, true},  // loopback has no MAC: the facing interface's is used
  };
  for (const auto& c : cases) {
    // In shared mode the advertised address follows the poller, falling back to loopback when no
    // subnet matches. With an own address it stays fixed, and the poller only decides the facing
    // interface and thereby the MAC.
    const auto addressing = choose_poll_addressing(c.config, rig_interfaces(), c.poller);
    EXPECT_EQ(addressing.advertised, c.advertised) << c.name;
    EXPECT_EQ(addressing.facing.has_value(), c.has_facing) << c.name;
    EXPECT_EQ(addressing.mac.has_value(), c.has_mac) << c.name;
  }
}

TEST(PollReply, DestinationsFollowThePollerAndTheFacingInterface) {
  // The first field is the interface's broadcast address, the second tells whether it is loopback.
  const FacingInterface lan{Ipv4::from_octets(192, 168, 1, 255), false};
  const FacingInterface no_broadcast{std::nullopt, false};
  const FacingInterface loopback{std::nullopt, true};
  const auto ep = [](Ipv4 a, std::uint16_t p) { return Endpoint{a, p}; };
  struct Case {
    const char* name;
    Endpoint poller;
    std::optional<FacingInterface> facing;
    bool broadcast;
    std::vector<Endpoint> expected;
  };
  // The expected order is the poller at port 6454, then its source port if that differs, then the
  // subnet or loopback broadcast, and last the limited broadcast. Without a facing interface the
  // loopback broadcast is used; with broadcast off only the poller is left.
  const Case cases[] = {
      {"LAN poller from 6454", ep(kPoller, 6454), lan, true,
       {ep(kPoller, 6454), ep(Ipv4::from_octets(192, 168, 1, 255), 6454), ep(kLimitedBroadcast, 6454)}},
      {"poller from port 50000", ep(kPoller, 50000), lan, true,
       {ep(kPoller, 6454), ep(kPoller, 50000), ep(Ipv4::from_octets(192, 168, 1, 255), 6454),
        ep(kLimitedBroadcast, 6454)}},
      {"loopback poller", ep(kLoopbackAddress, 6454), loopback, true,
       {ep(kLoopbackAddress, 6454), ep(kLoopbackBroadcast, 6454), ep(kLimitedBroadcast, 6454)}},
      {"no facing interface", ep(kPoller, 6454), std::nullopt, true,
       {ep(kPoller, 6454), ep(kLoopbackBroadcast, 6454), ep(kLimitedBroadcast, 6454)}},
      {"facing without broadcast: limited broadcast once", ep(kPoller, 6454), no_broadcast, true,
       {ep(kPoller, 6454), ep(kLimitedBroadcast, 6454)}},
      {"broadcast off", ep(kPoller, 6454), lan, false, {ep(kPoller, 6454)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(poll_reply_destinations(c.poller, c.facing, c.broadcast), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace lumvik
