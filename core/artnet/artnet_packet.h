#pragma once
// The Art-Net datagrams the node understands, checked and read: ArtPoll, ArtPollReply
// (from other nodes) and ArtDmx. Anything else is not a packet for us.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "core/net/ipv4.h"

namespace lumvik {

inline constexpr std::uint16_t kOpPoll = 0x2000;
inline constexpr std::uint16_t kOpPollReply = 0x2100;
inline constexpr std::uint16_t kOpDmx = 0x5000;
inline constexpr std::size_t kArtNetHeaderSize = 10;  // ID and OpCode
inline constexpr std::size_t kMaxDatagram = 1024;

struct ArtPoll {};

struct ArtPollReplyIn {
  std::string short_name;  // UTF-8, invalid sequences replaced
  std::string long_name;
  Ipv4 ip;  // the IP Address field (not the UDP source)
};

struct ArtDmx {
  std::uint8_t sequence = 0;
  std::uint16_t port_address = 0;
  std::span<const std::uint8_t> data;  // exactly Length bytes, inside the datagram
};

using ArtPacket = std::variant<ArtPoll, ArtPollReplyIn, ArtDmx>;

// Guard the size, guard the ID, read the OpCode, guard that operation's size, then read.
// The protocol version bytes are not looked at: controllers differ in what they put there.
std::optional<ArtPacket> parse_artnet_packet(std::span<const std::uint8_t> datagram);

}  // namespace lumvik
