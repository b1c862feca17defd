// Feeds arbitrary datagrams to the node's packet handler, as the receive loop would, with a
// node whose state lives across inputs (filters, statistics, bounded maps), then drains the
// DMX store through the channel message encoder and decoder.
//
// Input: byte 0 picks the sender, byte 1 how far the clock moves (0..255 ms); the rest is
// the datagram, cut to the receive buffer's 1024 bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "core/artnet/artnet_packet.h"
#include "core/artnet/node_handler.h"
#include "core/dmx/dmx_message.h"
#include "core/dmx/dmx_store.h"

namespace {

using namespace lumvik;

struct CheckingSender final : ReplySender {
  bool send_to(const Endpoint&, std::span<const std::uint8_t> bytes) override {
    if (bytes.size() != 239) std::abort();
    return true;
  }
};

struct Harness {
  Harness() {
    const std::vector<NetInterface> interfaces{
        {"lo", kLoopbackAddress, Ipv4::from_octets(255, 0, 0, 0), std::nullopt, std::nullopt, true},
        {"eth0", Ipv4::from_octets(192, 168, 1, 5), Ipv4::from_octets(255, 255, 255, 0),
         Ipv4::from_octets(192, 168, 1, 255), MacAddress{2, 0, 0, 0, 0, 1}, false}};
    node = std::make_unique<NodeShared>(
        default_node_config(),
        [this](std::uint16_t pa, std::span<const std::uint8_t> bytes) {
          if (bytes.empty() || bytes.size() > 512) std::abort();
          dmx_store_write(store, DmxStoreSource::live, pa, bytes, now);
        },
        [interfaces] { return interfaces; }, interfaces, now);
    node->now = [this] { return now; };
  }

  NodeClock::time_point now = NodeClock::time_point{} + std::chrono::hours(1);
  DmxStore store;
  CheckingSender replies;
  std::unique_ptr<NodeShared> node;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness harness;
  if (size < 2) return 0;
  const std::uint8_t who = data[0];
  harness.now += std::chrono::milliseconds(data[1]);
  const std::span<const std::uint8_t> datagram(data + 2, std::min<std::size_t>(size - 2, art_net::kMaxDatagram));

  const Endpoint source{who < 128 ? Ipv4::from_octets(192, 168, 1, who) : Ipv4::from_octets(10, 0, who & 7, 1),
                        static_cast<std::uint16_t>(6454 + (who & 3))};
  handle_datagram(*harness.node, harness.replies, datagram, source);

  const auto dirty = take_dirty_universes(harness.store);
  const auto message = encode_dmx_message(dirty);
  if (decode_dmx_message(message).size() != dirty.size()) std::abort();
  decode_dmx_message(datagram);  // the decoder takes any bytes too
  return 0;
}
