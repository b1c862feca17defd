#pragma once
// The Art-Net datagrams the node understands, checked and read: ArtPoll, ArtPollReply
// (from other nodes) and ArtDmx. Anything else is dropped, with the reason.

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/artnet/artnet_fields.h"
#include "core/artnet/drop_reason.h"
#include "core/net/ipv4.h"

namespace lumvik {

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

// A packet, or why the datagram was dropped: std::expected's shape, which the fuzz build's
// compiler does not offer.
class ParsedPacket {
 public:
  template <typename Packet>
    requires std::is_constructible_v<ArtPacket, Packet&&>
  ParsedPacket(Packet&& packet) : value_(ArtPacket(std::forward<Packet>(packet))) {}
  ParsedPacket(DropReason reason) : value_(reason) {}
  bool has_value() const { return std::holds_alternative<ArtPacket>(value_); }
  explicit operator bool() const { return has_value(); }
  const ArtPacket& operator*() const { return std::get<ArtPacket>(value_); }
  const ArtPacket* operator->() const { return &std::get<ArtPacket>(value_); }
  DropReason error() const { return std::get<DropReason>(value_); }

 private:
  std::variant<DropReason, ArtPacket> value_;
};

// Guard the size, guard the ID, read the OpCode, guard that operation's size, then read.
// The protocol version bytes are not looked at: controllers differ in what they put there.
ParsedPacket parse_artnet_packet(std::span<const std::uint8_t> datagram);

}  // namespace lumvik
