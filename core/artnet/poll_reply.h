#pragma once
// The ArtPollReply (Art-Net 4 layout, 239 bytes) and where it goes: pure functions over
// what the receive loop worked out for one poll.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/artnet/artnet_fields.h"
#include "core/artnet/node_config.h"
#include "core/net/ipv4.h"
#include "core/net/net_interfaces.h"

namespace lumvik {

using PollReply = std::array<std::uint8_t, art_poll_reply::kSize>;

// The interface that faces a poller, as the reply needs it.
struct FacingInterface {
  std::optional<Ipv4> broadcast;
  bool loopback = false;
};

// What one poll decides: the address to advertise, its MAC and the facing interface.
struct PollAddressing {
  Ipv4 advertised;
  std::optional<MacAddress> mac;
  std::optional<FacingInterface> facing;
};

PollAddressing choose_poll_addressing(const NodeConfig& config, const std::vector<NetInterface>& interfaces,
                                      Ipv4 poller);

// The refusal text when the advertised port addresses cannot share one reply, else nothing.
std::optional<std::string> check_reply_port_addresses(const std::vector<std::uint16_t>& port_addresses);

struct PollReplyFacts {
  Ipv4 advertised;
  std::optional<MacAddress> mac;
  bool any_dmx = false;            // some ArtDmx frame was accepted since the node started
  std::uint64_t replies_sent = 0;  // read once before this reply's first send
};

// Expects port addresses that passed check_reply_port_addresses.
PollReply build_poll_reply(const NodeConfig& config, const PollReplyFacts& facts);

// Destinations in send order: the poller on 6454, on its own port, the directed broadcast,
// the limited broadcast; a destination equal to the one before it is dropped.
std::vector<Endpoint> poll_reply_destinations(const Endpoint& poller, const std::optional<FacingInterface>& facing,
                                              bool reply_broadcast);

// Printable ASCII (0x20..0x7E) of a UTF-8 text, at most max_chars characters.
std::string printable_ascii(std::string_view text, std::size_t max_chars);

std::string node_report_text(std::uint64_t replies_sent);

}  // namespace lumvik
