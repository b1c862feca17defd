#pragma once
// Small Art-Net fixtures for the node's tests: packets built byte by byte, a reply
// recorder, a fake page channel and a hand-driven clock.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/artnet/artnet_fields.h"
#include "core/artnet/node_handler.h"
#include "core/base/byte_writer.h"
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
  Bytes b(art_net::kHeaderSize, 0);
  put_bytes(b, art_net::kIdField.at, art_net::kId);
  put_u16le(b, art_net::kOpCode, op);
  return b;
}

inline Bytes art_poll() {
  Bytes b = art_header(art_net::kOpPoll);
  b.resize(art_poll::kSize);
  put_u16be(b, art_poll::kProtVerHi, art_net::kProtocolVersion);
  put_u8(b, art_poll::kFlags, 0x02);
  put_u8(b, art_poll::kDiagPriority, 0x10);
  return b;
}

// ArtDmx: Sequence, Physical, SubUni, Net, Length (big-endian), then the bytes.
inline Bytes art_dmx(std::uint16_t port_address, const Bytes& data, std::uint8_t sequence = 0,
                     std::size_t declared_length = SIZE_MAX) {
  const std::size_t length = declared_length == SIZE_MAX ? data.size() : declared_length;
  Bytes b = art_header(art_net::kOpDmx);
  b.resize(art_dmx::kHeaderSize);
  put_u16be(b, art_dmx::kProtVerHi, art_net::kProtocolVersion);
  put_u8(b, art_dmx::kSequence, sequence);
  put_u8(b, art_dmx::kSubUni, static_cast<std::uint8_t>(port_address & 0xFF));
  put_u8(b, art_dmx::kNet, static_cast<std::uint8_t>(port_address >> 8));
  put_u16be(b, art_dmx::kLengthHi, static_cast<std::uint16_t>(length));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

inline std::span<const std::uint8_t> text_bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline Bytes art_poll_reply_from(const std::string& short_name, const std::string& long_name, Ipv4 ip) {
  Bytes b = art_header(art_net::kOpPollReply);
  b.resize(art_poll_reply::kSize);
  for (int i = 0; i < 4; ++i) put_u8(b, art_poll_reply::kIpAddress + static_cast<std::size_t>(i), ip.octet(i));
  put_bytes(b, art_poll_reply::kShortName.at, text_bytes(short_name));
  put_bytes(b, art_poll_reply::kLongName.at, text_bytes(long_name));
  return b;
}

// The default node's poll reply, byte for byte: the protocol's values written out at the
// named offsets (the writer's own value names are not used, so a wrong value shows).
inline Bytes expected_default_reply(Ipv4 advertised, std::optional<MacAddress> mac, bool any_dmx,
                                    const std::string& node_report) {
  namespace field = art_poll_reply;
  Bytes b = art_header(art_net::kOpPollReply);
  b.resize(field::kSize);
  for (int i = 0; i < 4; ++i) {
    b[field::kIpAddress + static_cast<std::size_t>(i)] = advertised.octet(i);
    b[field::kBindIp + static_cast<std::size_t>(i)] = advertised.octet(i);
  }
  put_u16le(b, field::kPort, 6454);
  put_u16be(b, field::kVersInfoHi, 1);
  put_u16be(b, field::kOemHi, 0x00FF);  // OEM unknown
  b[field::kStatus1] = 0xD0;            // indicators normal, Port-Addresses set on the node
  put_bytes(b, field::kShortName.at, text_bytes("lumvik"));
  put_bytes(b, field::kLongName.at, text_bytes("lumvik 3D visualizer"));
  put_bytes(b, field::kNodeReport.at, text_bytes(node_report));
  put_u16be(b, field::kNumPortsHi, 4);
  for (std::size_t i = 0; i < 4; ++i) {
    b[field::kPortTypes.at + i] = 0x80;  // outputs DMX
    b[field::kGoodOutputA.at + i] = any_dmx ? 0x80 : 0x00;
    b[field::kSwOut.at + i] = static_cast<std::uint8_t>(i);
  }
  if (mac) put_bytes(b, field::kMac.at, *mac);
  b[field::kBindIndex] = 1;
  b[field::kStatus2] = 0x08;  // 15-bit Port-Addresses
  put_u16be(b, field::kRefreshRateHi, 44);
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
