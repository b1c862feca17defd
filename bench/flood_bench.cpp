// Flood benchmark: a real node on loopback and the real pump to a page channel, under mixed
// hostile UDP for a while (default 60 s): ArtDmx cycling over 1,100 port-addresses from
// many senders, 100 forged controllers' ArtPollReplies, and garbage. A real sender starts a
// new universe and a real controller polls and replies from 5 s into the flood on.
// Prints how long after the flood the real universe reached the page and the real
// controller was listed, the status build time (node status to JSON text, as get_status
// answers it) p50/p99/max during the flood, its size, and RSS at start, during and at end.
// Goals: universe within 5 s of the flood ending, controller listed, status p99 under
// 50 ms, RSS flat. Figures only: nothing is asserted.
//   flood_bench [seconds of flood, default 60]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/bench_node.h"
#include "core/artnet/node_slots.h"
#include "core/artnet/node_status.h"
#include "core/dmx/dmx_message.h"
#include "core/dmx/dmx_sinks.h"
#include "core/dmx/pump.h"
#include "core/tests/artnet/artnet_test_support.h"

using namespace lumvik;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint16_t kRealUniverse = 0x7ABC;
constexpr std::uint16_t kFloodUniverses = 1100;
const Ipv4 kRealController = Ipv4::from_octets(192, 168, 77, 1);

// Notes when the page first hears the real universe.
class WatchingPage final : public ByteChannel {
 public:
  bool send(std::span<const std::uint8_t> bytes) override {
    for (const auto& record : decode_dmx_message(bytes)) {
      if (record.port_address == kRealUniverse && !first_real_.load()) {
        first_real_.store(Clock::now().time_since_epoch().count());
      }
    }
    return true;
  }
  std::optional<Clock::time_point> first_real() const {
    const auto ticks = first_real_.load();
    if (ticks == 0) return std::nullopt;
    return Clock::time_point(Clock::duration(ticks));
  }

 private:
  std::atomic<Clock::rep> first_real_{0};
};

long rss_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
  }
  return 0;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  auto live = std::make_shared<LiveShared>();
  auto page = std::make_shared<WatchingPage>();
  subscribe_dmx(*live, "main", page);

  NodeSlot slot;
  NodeErrorSlot error;
  const auto started_node = bench::start_loopback_node(slot, error, live);
  if (!started_node) return 1;
  std::jthread pump([live](std::stop_token stop) { pump_loop(live, PumpHooks{}, stop); });
  const Endpoint node_endpoint = *started_node;
  const long rss_start = rss_kib();

  // The flood: two threads, each with a few sockets (distinct sender ports).
  std::atomic<bool> flooding{true};
  std::atomic<std::uint64_t> flood_sent{0};
  std::vector<std::jthread> flooders;
  for (int t = 0; t < 2; ++t) {
    flooders.emplace_back([&, t] {
      std::vector<UdpSocket> sockets;
      for (int i = 0; i < 8; ++i) {
        if (auto socket = open_plain_udp_socket(kLoopbackAddress, 0, 0)) sockets.push_back(std::move(*socket));
      }
      std::uint32_t n = 0;
      std::uint32_t replies = static_cast<std::uint32_t>(t) * 50;
      std::uint32_t frames = static_cast<std::uint32_t>(t) * 550;
      while (flooding.load(std::memory_order_relaxed)) {
        ++n;
        test::Bytes datagram;
        switch (n % 8) {
          case 0: datagram = test::art_poll_reply_from("FORGED", "forged", Ipv4{0x0A000000u + replies++ % 100}); break;
          case 1: datagram = test::Bytes(n % 600, static_cast<std::uint8_t>(n)); break;  // garbage
          default:
            ++frames;
            datagram = test::art_dmx(static_cast<std::uint16_t>(frames % kFloodUniverses),
                                     {static_cast<std::uint8_t>(frames), static_cast<std::uint8_t>(frames >> 8)},
                                     static_cast<std::uint8_t>(frames % 255 + 1));
        }
        if (sockets[n % sockets.size()].send_to(node_endpoint, datagram)) flood_sent.fetch_add(1);
      }
    });
  }

  // The real sender and controller, new to the node once the flood has filled its tables:
  // 40 frames a second, a poll and a reply every 2.5 s.
  std::atomic<bool> real_running{true};
  const auto real_starts = Clock::now() + std::chrono::seconds(std::min(5, seconds / 2));
  std::jthread real([&] {
    std::this_thread::sleep_until(real_starts);
    auto socket = open_plain_udp_socket(kLoopbackAddress, 0, 0);
    std::uint32_t frame = 0;
    auto next_poll = Clock::now();
    while (real_running.load()) {
      ++frame;
      socket->send_to(node_endpoint, test::art_dmx(kRealUniverse, {static_cast<std::uint8_t>(frame), 1},
                                                   static_cast<std::uint8_t>(frame % 255 + 1)));
      if (Clock::now() >= next_poll) {
        socket->send_to(node_endpoint, test::art_poll());
        socket->send_to(node_endpoint, test::art_poll_reply_from("REAL", "real controller", kRealController));
        next_poll += std::chrono::milliseconds(2500);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  });

  // Status builds during the flood, every 50 ms, as get_status makes them.
  std::vector<Clock::duration> builds;
  std::size_t status_bytes_max = 0;
  long rss_max = rss_start;
  long rss_early = 0;  // a tenth into the flood: flat means no growth after this
  const auto flood_start = Clock::now();
  const auto flood_until = flood_start + std::chrono::seconds(seconds);
  while (Clock::now() < flood_until) {
    if (rss_early == 0 && Clock::now() >= flood_start + std::chrono::seconds(seconds) / 10) rss_early = rss_kib();
    const auto started = Clock::now();
    std::string text;
    {
      std::lock_guard lock(slot.mutex);
      text = to_json(node_status(*slot.node, Clock::now())).dump();
    }
    builds.push_back(Clock::now() - started);
    status_bytes_max = std::max(status_bytes_max, text.size());
    rss_max = std::max(rss_max, rss_kib());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const long rss_flood_end = rss_kib();
  flooding.store(false);
  for (auto& flooder : flooders) flooder.join();
  const auto flood_end = Clock::now();

  // After the flood: when the real universe reaches the page and the controller is listed.
  std::optional<Clock::time_point> controller_listed;
  std::size_t status_bytes_after = 0;
  while (Clock::now() < flood_end + std::chrono::seconds(20)) {
    NodeStatus status;
    {
      std::lock_guard lock(slot.mutex);
      status = node_status(*slot.node, Clock::now());
    }
    status_bytes_after = to_json(status).dump().size();
    const bool listed = std::any_of(status.controllers.begin(), status.controllers.end(),
                                    [](const ControllerStatus& c) { return c.ip == kRealController; });
    if (listed && !controller_listed) controller_listed = Clock::now();
    if (controller_listed && page->first_real()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  real_running.store(false);
  real.join();

  std::sort(builds.begin(), builds.end());
  const auto pct = [&](double p) {
    return builds.empty() ? 0.0 : ms(builds[static_cast<std::size_t>(p * static_cast<double>(builds.size() - 1))]);
  };
  const auto after = [&](std::optional<Clock::time_point> at) {
    if (!at) return std::string("never (20 s)");
    if (*at <= flood_end) return std::string("during the flood");
    return std::to_string(ms(*at - flood_end) / 1000.0).substr(0, 5) + " s after";
  };
  std::printf("flood: %d s, %llu datagrams sent\n", seconds, static_cast<unsigned long long>(flood_sent.load()));
  std::printf("real universe reached the page: %s\n", after(page->first_real()).c_str());
  std::printf("real controller listed:         %s\n", after(controller_listed).c_str());
  std::printf("status build during the flood:  p50 %.2f ms, p99 %.2f ms, max %.2f ms over %zu builds\n", pct(0.50),
              pct(0.99), builds.empty() ? 0.0 : ms(builds.back()), builds.size());
  std::printf("status size: at most %zu bytes during the flood, %zu after\n", status_bytes_max, status_bytes_after);
  std::printf("RSS: %ld KiB at start, %ld KiB a tenth into the flood, %ld KiB at most, %ld KiB when it ended, %ld KiB at the end\n",
              rss_start, rss_early, rss_max, rss_flood_end, rss_kib());
  pump.request_stop();
  pump.join();
  return 0;
}
