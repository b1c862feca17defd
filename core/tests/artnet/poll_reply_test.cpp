#include <gtest/gtest.h>

#include "artnet/artnet_test_support.h"
#include "core/artnet/poll_reply.h"

namespace lumvik {
namespace {

using test::Bytes;

const Ipv4 kLan = Ipv4::from_octets(192, 168, 1, 5);
const Ipv4 kPoller = Ipv4::from_octets(192, 168, 1, 20);
const MacAddress kMac{0x02, 0x11, 0x22, 0x33, 0x44, 0x55};

std::vector<NetInterface> rig_interfaces() {
  return {
      {"lo", kLoopbackAddress, Ipv4::from_octets(255, 0, 0, 0), std::nullopt, std::nullopt, true},
      {"eth0", kLan, Ipv4::from_octets(255, 255, 255, 0), Ipv4::from_octets(192, 168, 1, 255), kMac, false},
  };
}

void put(Bytes& b, std::size_t at, std::string_view text) { std::copy(text.begin(), text.end(), b.begin() + at); }

TEST(PollReply, DefaultReplyMatchesTheLayoutByteForByte) {
  Bytes expected(239, 0);
  put(expected, 0, "Art-Net");
  expected[9] = 0x21;
  expected[10] = 192, expected[11] = 168, expected[12] = 1, expected[13] = 5;
  expected[14] = 0x36, expected[15] = 0x19;
  expected[17] = 0x01;
  expected[21] = 0xFF;
  expected[23] = 0xD0;
  put(expected, 26, "lumvik");
  put(expected, 44, "lumvik 3D visualizer");
  put(expected, 108, "#0001 [0001] Power On Tests successful");
  expected[173] = 4;
  for (std::size_t i = 0; i < 4; ++i) {
    expected[174 + i] = 0x80;
    expected[182 + i] = 0x80;  // DMX has arrived
    expected[190 + i] = static_cast<std::uint8_t>(i);
  }
  std::copy(kMac.begin(), kMac.end(), expected.begin() + 201);
  expected[207] = 192, expected[208] = 168, expected[209] = 1, expected[210] = 5;
  expected[211] = 0x01;
  expected[212] = 0x08;
  expected[227] = 44;

  const PollReply reply = build_poll_reply(default_node_config(), PollReplyFacts{kLan, kMac, true, 0});
  EXPECT_EQ(Bytes(reply.begin(), reply.end()), expected);

  const PollReply quiet = build_poll_reply(default_node_config(), PollReplyFacts{kLan, std::nullopt, false, 9999});
  EXPECT_EQ(quiet[182], 0x00);  // no DMX yet
  EXPECT_EQ(quiet[201], 0x00);  // no MAC
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(quiet.data() + 108)), "#0001 [0000] Power On Tests successful");
}

TEST(PollReply, PortAddressesSetSwitchesAndMustShareNetAndSubNet) {
  NodeConfig config;
  config.port_addresses = {0x10, 0x11, 0x12, 0x13, 0x200};  // the fifth is neither compared nor advertised
  config.style_visual = true;
  ASSERT_FALSE(check_reply_port_addresses(config.port_addresses));
  const PollReply reply = build_poll_reply(config, PollReplyFacts{kLan, std::nullopt, false, 0});
  EXPECT_EQ(reply[18], 0);
  EXPECT_EQ(reply[19], 1);
  EXPECT_EQ(reply[173], 4);
  EXPECT_EQ((Bytes{reply[190], reply[191], reply[192], reply[193]}), (Bytes{0, 1, 2, 3}));
  EXPECT_EQ(reply[200], 0x06);

  config.port_addresses = {0x1234, 0x1235};
  const PollReply two = build_poll_reply(config, PollReplyFacts{kLan, std::nullopt, false, 0});
  EXPECT_EQ(two[18], 0x12);
  EXPECT_EQ(two[19], 0x03);
  EXPECT_EQ(two[173], 2);
  EXPECT_EQ(two[176], 0x00);

  EXPECT_EQ(check_reply_port_addresses({}), "need at least one port address");
  EXPECT_EQ(check_reply_port_addresses({0, 0x100}), "all advertised port addresses must share Net and SubNet");
  EXPECT_EQ(check_reply_port_addresses({0, 0x10}), "all advertised port addresses must share Net and SubNet");
}

TEST(PollReply, NamesKeepOnlyPrintableAsciiWithinTheirFields) {
  NodeConfig config;
  config.short_name = "Lüm\tvik-0123456789abcdefghij";  // 30 characters
  const PollReply reply = build_poll_reply(config, PollReplyFacts{kLan, std::nullopt, false, 0});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.data() + 26)), "Lmvik-0123456789a");
  EXPECT_EQ(reply[43], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.data() + 44)),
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
    const auto addressing = choose_poll_addressing(c.config, rig_interfaces(), c.poller);
    EXPECT_EQ(addressing.advertised, c.advertised) << c.name;
    EXPECT_EQ(addressing.facing.has_value(), c.has_facing) << c.name;
    EXPECT_EQ(addressing.mac.has_value(), c.has_mac) << c.name;
  }
}

TEST(PollReply, DestinationsFollowThePollerAndTheFacingInterface) {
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
