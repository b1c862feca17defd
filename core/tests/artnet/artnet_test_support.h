#pragma once
// Small Art-Net fixtures for the node's tests: packets built byte by byte, a reply
// recorder, a fake page channel and a hand-driven clock.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/artnet/node_handler.h"
#include "core/dmx/byte_channel.h"
#include "core/dmx/dmx_message.h"

namespace lumvik::test {

using Bytes = std::vector<std::uint8_t>;

// Polls `done` every 2 ms until it holds (true) or 5 s have passed (false).
template <typename Done>
bool wait_for(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline Bytes art_header(std::uint16_t op) {
  Bytes b = {'A', 'r', 't', '-', 'N', 'e', 't', 0, static_cast<std::uint8_t>(op & 0xFF),
             static_cast<std::uint8_t>(op >> 8)};
  return b;
}

inline Bytes art_poll() {
  Bytes b = art_header(0x2000);
  b.insert(b.end(), {0, 14, 0x02, 0x10});  // ProtVer, Flags, DiagPriority
  return b;
}

// ArtDmx: Sequence, Physical, SubUni, Net, Length (big-endian), then the bytes.
inline Bytes art_dmx(std::uint16_t port_address, const Bytes& data, std::uint8_t sequence = 0,
                     std::size_t declared_length = SIZE_MAX) {
  const std::size_t length = declared_length == SIZE_MAX ? data.size() : declared_length;
  Bytes b = art_header(0x5000);
  b.insert(b.end(), {0, 14, sequence, 0, static_cast<std::uint8_t>(port_address & 0xFF),
                     static_cast<std::uint8_t>(port_address >> 8), static_cast<std::uint8_t>(length >> 8),
                     static_cast<std::uint8_t>(length & 0xFF)});
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

inline Bytes art_poll_reply_from(const std::string& short_name, const std::string& long_name, Ipv4 ip) {
  Bytes b(239, 0);
  const Bytes header = art_header(0x2100);
  std::copy(header.begin(), header.end(), b.begin());
  for (int i = 0; i < 4; ++i) b[10 + static_cast<std::size_t>(i)] = ip.octet(i);
  std::copy(short_name.begin(), short_name.end(), b.begin() + 26);
  std::copy(long_name.begin(), long_name.end(), b.begin() + 44);
  return b;
}

struct SentReply {
  Endpoint to;
  Bytes bytes;
};

class ReplyRecorder final : public ReplySender {
 public:
  bool send_to(const Endpoint& to, std::span<const std::uint8_t> bytes) override {
    sent.push_back({to, Bytes(bytes.begin(), bytes.end())});
    return true;
  }
  std::vector<SentReply> sent;
};

// A page's channel: keeps every message; can be told the page is gone.
class FakeChannel final : public ByteChannel {
 public:
  bool send(std::span<const std::uint8_t> bytes) override {
    std::lock_guard lock(mutex);
    if (gone) return false;
    messages.emplace_back(bytes.begin(), bytes.end());
    return true;
  }
  std::vector<DirtyUniverse> records() {
    std::lock_guard lock(mutex);
    std::vector<DirtyUniverse> all;
    for (const auto& m : messages) {
      auto decoded = decode_dmx_message(m);
      all.insert(all.end(), decoded.begin(), decoded.end());
    }
    return all;
  }
  std::mutex mutex;
  std::vector<Bytes> messages;
  bool gone = false;
};

struct ManualClock {
  std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  void advance(std::chrono::nanoseconds by) { now += by; }
};

}  // namespace lumvik::test
