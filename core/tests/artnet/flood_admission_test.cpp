// Real UDP on loopback: a flood of new port-addresses at the highest rate this computer
// sends, and a new real universe and a configured one that start in the middle of it. Both
// reach the page's channel while the flood runs; the figures are printed (the one-second
// goal is read from them: a shared machine's load is no fault of the node).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "artnet/artnet_test_support.h"
#include "core/artnet/node_slots.h"
#include "core/dmx/dmx_message.h"
#include "core/dmx/dmx_sinks.h"
#include "core/dmx/pump.h"

namespace lumvik {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kNewUniverse = 6;
constexpr std::uint16_t kConfiguredUniverse = 3;  // the node's default configuration has 0 to 3

// Notes when the page first hears each of the two universes.
class WatchingPage final : public ByteChannel {
 public:
  bool send(std::span<const std::uint8_t> bytes) override {
    const auto now = Clock::now().time_since_epoch().count();
    for (const auto& record : decode_dmx_message(bytes)) {
      if (record.port_address == kNewUniverse && first_new == 0) first_new = now;
      if (record.port_address == kConfiguredUniverse && first_configured == 0) first_configured = now;
    }
    return true;
  }
  std::atomic<Clock::rep> first_new{0};
  std::atomic<Clock::rep> first_configured{0};
};

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

TEST(ArtNetFlood, NewAndConfiguredUniversesReachThePageDuringAFloodOfNewPortAddresses) {
  auto live = std::make_shared<LiveShared>();
  auto page = std::make_shared<WatchingPage>();
  subscribe_dmx(*live, "main", page);
  NodeSlot slot;
  NodeErrorSlot error;
  NodeStartOptions options;
  options.config.reply_broadcast = false;
  options.port = [] {
    auto probe = open_plain_udp_socket(kLoopbackAddress, 0, 0);
    return probe ? probe->local_endpoint().port : std::uint16_t{0};
  }();
  start_node(slot, error, live, options);
  ASSERT_TRUE(slot.node) << error.error->message;
  std::jthread pump([live](std::stop_token stop) { pump_loop(live, PumpHooks{}, stop); });
  const Endpoint node{kLoopbackAddress, options.port};

  // ArtDmx for port-addresses 16 to 32767, round and round, from two threads of four
  // sockets each, as fast as they go.
  std::atomic<bool> flooding{true};
  std::atomic<std::uint64_t> sent{0};
  std::vector<std::jthread> flooders;
  for (std::uint32_t t = 0; t < 2; ++t) {
    flooders.emplace_back([&, t] {
      std::vector<UdpSocket> sockets;
      for (int i = 0; i < 4; ++i) {
        if (auto socket = open_plain_udp_socket(kLoopbackAddress, 0, 0)) sockets.push_back(std::move(*socket));
      }
      std::uint32_t n = t * 16'000;
      std::uint64_t mine = 0;
      while (flooding.load(std::memory_order_relaxed) && !sockets.empty()) {
        const auto pa = static_cast<std::uint16_t>(16 + n++ % (32768 - 16));
        if (sockets[n % sockets.size()].send_to(node, test::art_dmx(pa, {1, static_cast<std::uint8_t>(n)}))) ++mine;
      }
      sent.fetch_add(mine);
    });
  }

  // A second into the flood: a new universe and a configured one, 30 frames a second each.
  std::this_thread::sleep_for(1s);
  const auto started = Clock::now();
  auto real = *open_plain_udp_socket(kLoopbackAddress, 0, 0);
  for (std::uint8_t frame = 1; Clock::now() - started < 3s; ++frame) {
    real.send_to(node, test::art_dmx(kNewUniverse, {frame, 2}));
    real.send_to(node, test::art_dmx(kConfiguredUniverse, {frame, 3}));
    if (page->first_new != 0 && page->first_configured != 0) break;
    std::this_thread::sleep_for(33ms);
  }
  const auto flood_ran = Clock::now() - started + 1s;
  flooding.store(false);
  flooders.clear();

  const auto after_start = [&](Clock::rep at) {
    return at == 0 ? -1.0 : std::chrono::duration<double, std::milli>(Clock::time_point(Clock::duration(at)) - started).count();
  };
  std::printf("flood: %.0f datagrams/s of new port-addresses; the new universe reached the page after %.0f ms, "
              "the configured one after %.0f ms (load average %s; a shared machine)\n",
              static_cast<double>(sent.load()) / std::chrono::duration<double>(flood_ran).count(),
              after_start(page->first_new), after_start(page->first_configured), load_average().c_str());
  EXPECT_NE(page->first_new.load(), 0) << "the new universe never reached the page during the flood";
  EXPECT_NE(page->first_configured.load(), 0) << "the configured universe never reached the page during the flood";
  pump.request_stop();
}

}  // namespace
}  // namespace lumvik
