// Art-Net benchmark: a real node on loopback, the real pump and a page channel that
// timestamps what it receives. Phase 1 sends 44 universes at 44 frames per second (the
// Art-Net maximum) for 10 s; phase 2 floods as fast as one sender can for 2 s.
// Prints frames sent, accepted by the node, delivered to the page, superseded in the
// store before a pump pass (by design: a page gets each universe's latest values once per
// pass), lost before the node, and packet-to-page-message latency p50/p99 (one clock).
// Goal: nothing lost at 44 x 44, p99 under 20 ms. Figures only: nothing is asserted.
//   artnet_bench [seconds of phase 1, default 10]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/bench_node.h"
#include "core/artnet/node_slots.h"
#include "core/artnet/node_status.h"
#include "core/dmx/dmx_message.h"
#include "core/dmx/dmx_sinks.h"
#include "core/dmx/pump.h"

using namespace lumvik;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kUniverses = 44;
constexpr int kFps = 44;
constexpr std::size_t kMaxFramesPerUniverse = 1 << 16;

std::int64_t ticks(Clock::time_point t) { return t.time_since_epoch().count(); }

// Send instants by universe and frame number; the page looks its frames up here.
struct SendLog {
  SendLog() : at(kUniverses * kMaxFramesPerUniverse) {}
  std::atomic<std::int64_t>& slot(int universe, std::uint32_t frame) {
    return at[static_cast<std::size_t>(universe) * kMaxFramesPerUniverse + frame];
  }
  std::vector<std::atomic<std::int64_t>> at;
};

class TimingPage final : public ByteChannel {
 public:
  explicit TimingPage(SendLog& log) : log_(log) {}
  bool send(std::span<const std::uint8_t> bytes) override {
    const auto now = ticks(Clock::now());
    std::lock_guard lock(mutex_);
    for (const auto& record : decode_dmx_message(bytes)) {
      if (record.data.size() < 4 || record.port_address >= kUniverses) continue;
      const std::uint32_t frame = record.data[0] | (record.data[1] << 8) | (record.data[2] << 16) |
                                  (static_cast<std::uint32_t>(record.data[3]) << 24);
      if (frame >= kMaxFramesPerUniverse) continue;
      const auto sent = log_.slot(record.port_address, frame).load();
      if (sent == 0) continue;
      ++delivered_;
      latencies_ns_.push_back(now - sent);
    }
    return true;
  }
  struct Figures {
    std::uint64_t delivered;
    double p50_ms, p99_ms;
  };
  Figures take() {
    std::lock_guard lock(mutex_);
    std::sort(latencies_ns_.begin(), latencies_ns_.end());
    const auto pct = [&](double p) {
      if (latencies_ns_.empty()) return 0.0;
      const auto i = static_cast<std::size_t>(p * static_cast<double>(latencies_ns_.size() - 1));
      return static_cast<double>(latencies_ns_[i]) / 1e6;
    };
    Figures f{delivered_, pct(0.50), pct(0.99)};
    delivered_ = 0;
    latencies_ns_.clear();
    return f;
  }

 private:
  SendLog& log_;
  std::mutex mutex_;
  std::uint64_t delivered_ = 0;
  std::vector<std::int64_t> latencies_ns_;
};

std::vector<std::uint8_t> art_dmx(int universe, std::uint32_t frame) {
  std::vector<std::uint8_t> packet = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x50, 0, 14, 0, 0,
                                      static_cast<std::uint8_t>(universe), 0, 0x02, 0x00};
  packet.resize(18 + 512, 128);
  for (int i = 0; i < 4; ++i) packet[18 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(frame >> (8 * i));
  return packet;
}

std::uint64_t node_frames(NodeSlot& slot) {
  std::lock_guard lock(slot.mutex);
  std::uint64_t frames = 0;
  for (const auto& u : node_status(*slot.node, Clock::now()).universes) frames += u.frames;
  return frames;
}

void report(const char* phase, std::uint64_t sent, std::uint64_t accepted, TimingPage::Figures page) {
  std::printf("%-14s %10llu %10llu %10llu %11llu %8llu %8.2f %8.2f\n", phase, static_cast<unsigned long long>(sent),
              static_cast<unsigned long long>(accepted), static_cast<unsigned long long>(page.delivered),
              static_cast<unsigned long long>(accepted > page.delivered ? accepted - page.delivered : 0),
              static_cast<unsigned long long>(sent > accepted ? sent - accepted : 0), page.p50_ms, page.p99_ms);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  auto log = std::make_unique<SendLog>();
  auto live = std::make_shared<LiveShared>();
  auto page = std::make_shared<TimingPage>(*log);
  subscribe_dmx(*live, "main", page);

  NodeSlot slot;
  NodeErrorSlot error;
  const auto started_node = bench::start_loopback_node(slot, error, live);
  if (!started_node) return 1;
  std::jthread pump([live](std::stop_token stop) { pump_loop(live, PumpHooks{}, stop); });

  auto sender = open_plain_udp_socket(kLoopbackAddress, 0, 0);
  const Endpoint node_endpoint = *started_node;
  std::uint32_t next_frame[kUniverses] = {};
  const auto send_frame = [&](int universe) {
    const std::uint32_t frame = next_frame[universe]++;
    const auto packet = art_dmx(universe, frame);
    log->slot(universe, frame).store(ticks(Clock::now()));
    return sender->send_to(node_endpoint, packet);
  };

  std::printf("%-14s %10s %10s %10s %11s %8s %8s %8s\n", "phase", "sent", "accepted", "delivered", "superseded",
              "lost", "p50_ms", "p99_ms");

  // Phase 1: 44 universes, 44 frames a second each, on a fixed schedule.
  std::uint64_t sent = 0;
  const auto start = Clock::now();
  const auto period = std::chrono::nanoseconds(1'000'000'000 / kFps);
  for (int tick = 0; tick < seconds * kFps; ++tick) {
    std::this_thread::sleep_until(start + tick * period);
    for (int u = 0; u < kUniverses; ++u) sent += send_frame(u) ? 1 : 0;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::uint64_t accepted1 = node_frames(slot);
  char phase1[32];
  std::snprintf(phase1, sizeof phase1, "44x44 %ds", seconds);
  report(phase1, sent, accepted1, page->take());

  // Phase 2: a flood, round-robin over the universes, for 2 s.
  std::uint64_t flood_sent = 0;
  const auto flood_end = Clock::now() + std::chrono::seconds(2);
  for (int u = 0; Clock::now() < flood_end; u = (u + 1) % kUniverses) {
    if (next_frame[u] >= kMaxFramesPerUniverse) break;
    flood_sent += send_frame(u) ? 1 : 0;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  report("flood 2s", flood_sent, node_frames(slot) - accepted1, page->take());

  pump.request_stop();
  pump.join();
  return 0;
}
