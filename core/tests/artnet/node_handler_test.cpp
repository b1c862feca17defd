/*
 * Drives handle_datagram with built packets and a hand-set clock, then checks the frames delivered
 * to the sink, the replies sent, and the counters and tables in the node's state. Nothing here
 * opens a socket or sleeps: time moves only when a test changes clock.now, so limits such as 8 ms
 * are hit exactly. The tables and the repeat filter carry over between datagrams of one fixture,
 * so the order of receive calls within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <memory>
#include <nlohmann/json.hpp>

#include "artnet/artnet_test_support.h"
#include "core/artnet/node_handler.h"
#include "core/artnet/node_status.h"

namespace lumvik {
namespace {

using namespace std::chrono_literals;
using test::Bytes;

// The sender that receive() uses when a test does not name one.
const Endpoint kController{Ipv4::from_octets(192, 168, 1, 20), 6454};

struct Delivered {
  std::uint16_t port_address;
  Bytes data;
};

// A node fed by hand: a frozen clock, a recorded sink and recorded replies.
struct NodeFixture {
  // Overrides the caller's reply_broadcast, so that an answered poll gives one reply and tests can
  // count replies exactly. The callbacks capture this, so a fixture must stay where it was built;
  // a copy's node would still write into the first one.
  explicit NodeFixture(NodeConfig config = default_node_config()) {
    config.reply_broadcast = false;
    node = std::make_shared<NodeShared>(
        config, [this](std::uint16_t pa, std::span<const std::uint8_t> b) { delivered.push_back({pa, Bytes(b.begin(), b.end())}); },
        [] { return std::vector<NetInterface>{}; }, std::vector<NetInterface>{}, clock.now);
    node->now = [this] { return clock.now; };
  }
  void receive(const Bytes& datagram, const Endpoint& from = kController) {
    handle_datagram(*node, replies, datagram, from);
  }
  NodeStatus status() { return node_status(*node, {}, clock.now); }
  test::ManualClock clock;
  std::vector<Delivered> delivered;
  test::ReplyRecorder replies;
  // Being declared last, it is released first, while the clock and the vector its callbacks use
  // still exist.
  std::shared_ptr<NodeShared> node;
};

TEST(ArtNetReceive, RepeatFilterDropsOnlyIdenticalFramesWithin8ms) {
  struct Step {
    std::chrono::microseconds after_previous;
    std::uint16_t port_address;
    Bytes data;
    bool delivered;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Bytes a{1, 2, 3};
  const Bytes b{1, 2, 4};
  // Each time counts from the step before. In the second case the frames come at 0, 5 and 10 ms:
  // the last is 10 ms after the delivered one and passes, though only 5 ms after the dropped one.
  // Measured from the dropped frame, a steady unchanged sender could be silenced for good.
  const Case cases[] = {
      {"same frame 5 ms later is a repeat", {{0us, 0, a, true}, {5ms, 0, a, false}}},
      {"8 ms count from the last delivered frame", {{0us, 0, a, true}, {5ms, 0, a, false}, {5ms, 0, a, true}}},
      {"exactly 8 ms later passes", {{0us, 0, a, true}, {8ms, 0, a, true}}},
      {"a changed frame 1 ms later passes", {{0us, 0, a, true}, {1ms, 0, b, true}}},
      {"another length is another frame", {{0us, 0, a, true}, {1ms, 0, Bytes{1, 2}, true}}},
      {"the filter is per port address", {{0us, 0, a, true}, {1ms, 0x100, a, true}}},
      {"first frame of a port address the node does not advertise", {{0us, 0x123, a, true}}},
  };
  for (const auto& c : cases) {
    NodeFixture f;
    std::uint64_t expected_delivered = 0;
    for (const auto& step : c.steps) {
      f.clock.advance(step.after_previous);
      f.receive(test::art_dmx(step.port_address, step.data));
      if (step.delivered) ++expected_delivered;
    }
    EXPECT_EQ(f.delivered.size(), expected_delivered) << c.name;
    // A step that is not delivered has to show up as a duplicate, so the two counts add up to the
    // number of steps.
    EXPECT_EQ(f.node->state.duplicate_frames, c.steps.size() - expected_delivered) << c.name;
  }
}

TEST(ArtNetReceive, CountsSequenceGapsPerSenderAddressAndPort) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> sequences;
    std::uint64_t gaps;
  };
  // In 255, 0, 1 the zero is skipped and 1 is compared with 255, which is the normal wrap. In 10,
  // 12, 13 the 12 counts as a gap but is stored, so 13 follows on and the total stays at one.
  const Case cases[] = {
      {"in order", {1, 2, 3}, 0},
      {"255 wraps to 1", {254, 255, 1}, 0},
      {"0 neither counts nor stores", {255, 0, 1}, 0},
      {"10 then 12 is one gap", {10, 12, 13}, 1},
      {"going back is a gap", {10, 9}, 1},
  };
  for (const auto& c : cases) {
    NodeFixture f;
    std::uint8_t value = 0;
    for (const auto sequence : c.sequences) {
      f.receive(test::art_dmx(0, {++value}, sequence));  // distinct bytes: never a repeat
    }
    EXPECT_EQ(f.node->state.universes.at(0).sequence_gaps, c.gaps) << c.name;
  }

  // One socket sending several universes numbers each on its own: interleaved, no gap.
  NodeFixture f;
  // All 44 datagrams of a round carry the same number from the same address and port, so the last
  // sequence has to be kept per universe as well as per sender.
  for (std::uint8_t sequence = 1; sequence <= 3; ++sequence) {
    for (std::uint16_t pa = 0; pa < 44; ++pa) f.receive(test::art_dmx(pa, {sequence}, sequence));
  }
  for (std::uint16_t pa = 0; pa < 44; ++pa) EXPECT_EQ(f.node->state.universes.at(pa).sequence_gaps, 0u) << pa;
  // Two senders on one universe are followed apart.
  const Endpoint other{Ipv4::from_octets(192, 168, 1, 21), 6454};
  // The first number heard from a sender is no gap. After it, 4 follows the 3 that kController
  // last sent on universe 0, and 101 follows 100.
  f.receive(test::art_dmx(0, {9}, 100), other);
  f.receive(test::art_dmx(0, {10}, 4));
  f.receive(test::art_dmx(0, {11}, 101), other);
  EXPECT_EQ(f.node->state.universes.at(0).sequence_gaps, 0u);
}

TEST(ArtNetReceive, KeepsPerUniverseStatistics) {
  NodeFixture f;
  // Five ports on one address make five senders. The clock stands still, so the port is also put
  // into the data to keep the frames from being dropped as repeats.
  for (std::uint16_t port = 1; port <= 5; ++port) {
    f.receive(test::art_dmx(7, {0, static_cast<std::uint8_t>(port), 0, 9}),
              Endpoint{Ipv4::from_octets(10, 0, 0, 1), port});
  }
  const UniverseStats& stats = f.node->state.universes.at(7);
  EXPECT_EQ(stats.frames, 5u);
  ASSERT_EQ(stats.senders.size(), 4u);  // the fifth sender is counted, not listed
  EXPECT_EQ(stats.senders[3].port, 4);
  EXPECT_EQ(stats.channels, 4u);
  // The last frame is 0, 5, 0, 9: four channels, two of them not zero.
  EXPECT_EQ(stats.non_zero_channels, 2u);
  ASSERT_EQ(f.delivered.size(), 5u);
  EXPECT_EQ(f.delivered[0].data.size(), 4u);

  for (int i = 0; i < 500; ++i) {
    f.clock.advance(1ms);
    // Splitting i over two bytes keeps all 500 frames different; at 1 ms apart, equal ones would
    // be filtered and leave too few arrivals to reach the limit of 400.
    f.receive(test::art_dmx(8, {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)}));
  }
  EXPECT_EQ(f.node->state.universes.at(8).arrivals.size(), 400u);
}

TEST(ArtNetReceive, BoundsWhatForgedTrafficCanMakeTheNodeRemember) {
  NodeFixture f;
  // The clock stands still, so no entry goes quiet and the last 10 port addresses find the tables
  // full. Their frames are not delivered either.
  for (std::uint32_t pa = 0; pa < kMaxPortAddresses + 10; ++pa) {
    f.receive(test::art_dmx(static_cast<std::uint16_t>(pa), {1}, 1),
              Endpoint{Ipv4{0x0A000000u + pa}, 6454});
  }
  EXPECT_EQ(f.node->state.universes.size(), kMaxPortAddresses);
  EXPECT_EQ(f.node->state.last_frames.size(), kMaxPortAddresses);
  EXPECT_EQ(f.delivered.size(), kMaxPortAddresses);

  for (std::uint32_t i = 0; i < kMaxControllers + 10; ++i) {
    // These replies all come from kController; only the IP address inside them differs, and that
    // is what keys the controller table.
    f.receive(test::art_poll_reply_from("C", "C", Ipv4{0x0B000000u + i}));
  }
  EXPECT_EQ(f.node->state.controllers.size(), kMaxControllers);
}

// A flood fills the tables; once it has gone quiet, a real sender and a real controller get
// in, and what stays quiet long enough leaves the tables and the status on its own.
TEST(ArtNetReceive, ForgetsWhatHasGoneQuietSoAFloodCannotLockOutARealSender) {
  NodeFixture f;
  const Endpoint real{Ipv4::from_octets(192, 168, 1, 50), 6454};
  const std::uint16_t real_universe = 0x7000;
  for (std::uint32_t pa = 0; pa < kMaxPortAddresses + 76; ++pa) {
    f.receive(test::art_dmx(static_cast<std::uint16_t>(pa), {1}), Endpoint{Ipv4{0x0A000000u + pa}, 6454});
  }
  for (std::uint32_t i = 0; i < 100; ++i) f.receive(test::art_poll_reply_from("F", "F", Ipv4{0x0B000000u + i}));

  struct Step {
    std::chrono::milliseconds after;  // since the flood ended
    bool universe_in;
    bool controller_in;
  };
  // The limits are inclusive: a universe gets in at exactly 3 s of quiet and a controller at
  // exactly 10 s, while one millisecond less keeps each out. The whole flood arrived at one
  // instant, so its entries all reach these ages together.
  const Step steps[] = {{1000ms, false, false}, {2999ms, false, false}, {3000ms, true, false},
                        {9999ms, true, false},  {10000ms, true, true}};
  const auto flood_end = f.clock.now;
  std::uint8_t value = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.after.count());
    f.clock.now = flood_end + step.after;
    f.receive(test::art_dmx(real_universe, {++value}), real);
    f.receive(test::art_poll(), real);
    EXPECT_EQ(f.node->state.universes.contains(real_universe), step.universe_in);
    EXPECT_EQ(f.node->state.controllers.contains(real.address), step.controller_in);
    EXPECT_LE(f.node->state.last_frames.size(), kMaxPortAddresses);
    EXPECT_LE(f.node->state.controllers.size(), kMaxControllers);
  }
  ASSERT_FALSE(f.delivered.empty());
  EXPECT_EQ(f.delivered.back().port_address, real_universe);

  // The status lists a bounded number, the most recently heard first in.
  NodeStatus status = f.status();
  EXPECT_EQ(status.universes.size(), kMaxUniversesListed);
  // The real universe was heard last, so it has to be among those listed even though the list is
  // cut to its limit.
  EXPECT_TRUE(std::any_of(status.universes.begin(), status.universes.end(),
                          [&](const UniverseStatus& u) { return u.port_address == real_universe; }));
  EXPECT_LE(status.controllers.size(), kMaxControllersListed);
  EXPECT_TRUE(std::any_of(status.controllers.begin(), status.controllers.end(),
                          [&](const ControllerStatus& c) { return c.ip == real.address; }));

  // Long quiet: the flood leaves on its own; the real sender, still heard, stays.
  f.clock.now = flood_end + kForgetUniverseAfter + 1s;
  f.receive(test::art_dmx(real_universe, {++value}), real);
  f.receive(test::art_poll(), real);
  status = f.status();
  ASSERT_EQ(status.universes.size(), 1u);
  EXPECT_EQ(status.universes[0].port_address, real_universe);
  ASSERT_EQ(status.controllers.size(), 1u);
  EXPECT_EQ(status.controllers[0].ip, real.address);
  EXPECT_EQ(f.node->state.last_frames.size(), 1u);
}

// A flood of new port-addresses that never goes quiet (16 to 32767 round and round, about
// 113,000 datagrams a second, so a few frames a second each): a universe flowing before it
// keeps flowing, and a new real universe (30 frames a second) and a configured one not seen
// before both get in within a second, while the table stays bounded.
TEST(ArtNetReceive, NewRealAndConfiguredUniversesGetInDuringAFloodThatNeverGoesQuiet) {
  NodeFixture f;
  // All three lie below 16, where the flood does not reach, so only the frames sent by hand below
  // can deliver them.
  const std::uint16_t flowing = 9, real_new = 6, configured = 3;
  // This comes to 8849 ns. One round over 32752 port addresses then takes about 290 ms, so each
  // flood address returns between three and four times a second.
  const auto flood_gap = std::chrono::nanoseconds(1'000'000'000 / 113'000);
  const auto frame_gap = std::chrono::nanoseconds(1'000'000'000 / 30);
  const auto started = f.clock.now;
  std::optional<std::chrono::nanoseconds> first_real, first_configured;
  std::uint32_t flood_pa = 16;
  auto next_frame = started;
  std::uint8_t value = 0;
  std::size_t flowing_frames = 0, flowing_sent = 0;
  while (f.clock.now - started < 3s) {
    f.receive(test::art_dmx(static_cast<std::uint16_t>(flood_pa), {1}), Endpoint{Ipv4{0x0A000000u + flood_pa}, 6454});
    flood_pa = flood_pa == 32767 ? 16 : flood_pa + 1;
    if (f.clock.now >= next_frame) {
      // Stepping from the planned time and not from the clock keeps the rate at 30 a second,
      // although the clock only moves in steps of flood_gap.
      next_frame += frame_gap;
      // Over 3 s this stays below 256, so it does not wrap and no two frames of a universe are
      // equal.
      ++value;
      const std::size_t before = f.delivered.size();
      f.receive(test::art_dmx(flowing, {value}));
      ++flowing_sent;
      flowing_frames += f.delivered.size() - before;
      if (f.clock.now - started >= 1s) {  // the new ones start a second into the flood
        for (const std::uint16_t pa : {real_new, configured}) {
          const std::size_t had = f.delivered.size();
          f.receive(test::art_dmx(pa, {value}));
          auto& first = pa == real_new ? first_real : first_configured;
          // Delivery shows as a longer sink list after the call. Only the first one is noted,
          // measured from the one-second mark.
          if (f.delivered.size() > had && !first) first = f.clock.now - started - 1s;
        }
      }
    }
    f.clock.advance(flood_gap);
  }
  ASSERT_TRUE(first_real && first_configured);
  std::printf("during the flood: the new universe in after %.0f ms, the configured one after %.0f ms\n",
              first_real->count() / 1e6, first_configured->count() / 1e6);
  EXPECT_LT(*first_real, 1s);
  // The first frame falls about 0.008 ms after the mark and the second about 33.342 ms after it,
  // just over the gap of 33.333 ms, so getting in on the second frame would fail here.
  EXPECT_LT(*first_configured, frame_gap);  // its first frame
  EXPECT_EQ(flowing_frames, flowing_sent);
  EXPECT_LE(f.node->state.last_frames.size(), kMaxPortAddresses + 1);  // the configured one beside the bound
}

TEST(ArtNetReceive, CountsEachDroppedDatagramUnderItsReasonInTheStatus) {
  NodeFixture f;
  // Fills the table first, so that the last case meets the bound. The clock then stands still,
  // which keeps these entries from going quiet and making room.
  for (std::uint16_t pa = 0; pa < kMaxPortAddresses; ++pa) f.receive(test::art_dmx(pa, {1}));
  Bytes wrong_id = test::art_dmx(1, {1});
  wrong_id[art_net::kIdField.at] = 'a';
  Bytes cut = test::art_dmx(1, {1, 2, 3});
  cut.pop_back();
  struct Case {
    const char* name;
    Bytes datagram;
    std::string_view reason;
  };
  const Case cases[] = {
      {"short header", Bytes(art_net::kHeaderSize - 1, 0), "shortHeader"},
      {"wrong ID", wrong_id, "wrongId"},
      {"unknown OpCode", test::art_header(0x5200), "unknownOpcode"},
      {"Length 0", test::art_dmx(1, {}), "lengthOutOfRange"},
      {"Length past the datagram", cut, "lengthPastDatagram"},
      {"a universe past the bound", test::art_dmx(static_cast<std::uint16_t>(kMaxPortAddresses), {1}),
       "tooManyUniverses"},
  };
  for (const auto& c : cases) {
    const auto before = to_json(f.status())["drops"];
    f.receive(c.datagram);
    const auto after = to_json(f.status())["drops"];
    // Walks every counter and not just the expected one, so a datagram counted under a second
    // reason fails too.
    for (const auto& [key, count] : after.items()) {
      EXPECT_EQ(count, before[key].get<std::uint64_t>() + (key == c.reason ? 1 : 0)) << c.name << ": " << key;
    }
  }
  // Only the frames that filled the table reached the sink; none of the dropped ones did.
  EXPECT_EQ(f.delivered.size(), kMaxPortAddresses);
}

TEST(ArtNetReceive, AnswersPollsAndRateLimitsRepliesToOneSource) {
  NodeFixture f;
  f.receive(test::art_poll());
  ASSERT_EQ(f.replies.sent.size(), 1u);  // broadcast off: the poller alone
  EXPECT_EQ(f.replies.sent[0].to, kController);
  EXPECT_EQ(f.replies.sent[0].bytes.size(), 239u);
  EXPECT_EQ(f.node->replies_sent.load(), 1u);

  f.clock.advance(100ms);
  f.receive(test::art_poll());  // counted, but not answered again so soon
  EXPECT_EQ(f.replies.sent.size(), 1u);
  EXPECT_EQ(f.node->state.polls, 2u);

  // Together with the 100 ms above, this is more than one interval since the last answered poll.
  f.clock.advance(kReplyIntervalPerSource);
  f.receive(test::art_poll());
  EXPECT_EQ(f.replies.sent.size(), 2u);
  // The node report starts at byte 108 and this digit is its eleventh character. It counts replies
  // and not polls, as three polls have arrived by now.
  EXPECT_EQ(f.replies.sent[1].bytes[118], '2');  // "#0001 [0002]"

  for (std::uint32_t i = 0; i < 2 * kMaxRepliesPerSecond; ++i) {
    // Each poll has a new source address, so the interval per source cannot hold it back. With the
    // clock standing still, only the cap on replies per second can.
    f.receive(test::art_poll(), Endpoint{Ipv4{0x0A000000u + i}, 6454});
  }
  EXPECT_LE(f.replies.sent.size(), kMaxRepliesPerSecond);
}

TEST(ArtNetReceive, RefusedPortAddressesLeaveOneErrorLineAndSendNothing) {
  NodeConfig config;
  // Net is the part above the low byte, so 0x100 has Net 1 and 0 has Net 0. One poll reply carries
  // a single Net and SubNet and cannot advertise both.
  config.port_addresses = {0, 0x100};
  NodeFixture f(config);
  f.receive(test::art_poll());
  f.clock.advance(1s);
  f.receive(test::art_poll());
  EXPECT_TRUE(f.replies.sent.empty());
  EXPECT_EQ(f.node->state.polls, 2u);
  // Both polls fail with the same text, and a repeated line is not added again.
  ASSERT_EQ(f.node->state.errors.size(), 1u);
  EXPECT_EQ(f.node->state.errors[0], "poll reply: all advertised port addresses must share Net and SubNet");
}

TEST(ArtNetReceive, ListsControllersButNotItsOwnReplies) {
  NodeFixture f;
  const Ipv4 other = Ipv4::from_octets(192, 168, 1, 30);
  // This one has the node's own names and a loopback address. The reply below shares only the
  // short name and is listed, so the short name alone must not mark a reply as the node's own.
  f.receive(test::art_poll_reply_from("lumvik", "lumvik 3D visualizer", kLoopbackAddress));
  EXPECT_TRUE(f.node->state.controllers.empty());

  f.receive(test::art_poll_reply_from("lumvik", "on another machine", other));
  ASSERT_EQ(f.node->state.controllers.count(other), 1u);
  EXPECT_EQ(f.node->state.controllers.at(other).long_name, "on another machine");
  EXPECT_FALSE(f.node->state.controllers.at(other).polling);

  f.receive(test::art_poll());  // polls, then replies: stays polling
  // The poll made the entry under its source address; the reply carries the same IP, so it fills
  // in the name there and must leave the polling flag set.
  f.receive(test::art_poll_reply_from("SoundSwitch", "SoundSwitch", kController.address));
  const ControllerEntry& controller = f.node->state.controllers.at(kController.address);
  EXPECT_TRUE(controller.polling);
  EXPECT_EQ(controller.name, "SoundSwitch");
}

TEST(ArtNetReceive, ErrorRingKeepsFiveLinesAndNoRepeats) {
  NodeState state;
  for (int i = 0; i < 10; ++i) push_node_error(state, "receive: same");
  EXPECT_EQ(state.errors.size(), 1u);
  for (int i = 1; i <= 6; ++i) push_node_error(state, "line " + std::to_string(i));
  ASSERT_EQ(state.errors.size(), 5u);
  EXPECT_EQ(state.errors.front(), "line 2");
  EXPECT_EQ(state.errors.back(), "line 6");
}

}  // namespace
}  // namespace lumvik
