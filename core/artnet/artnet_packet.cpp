#include "core/artnet/artnet_packet.h"

#include <algorithm>
#include <cstring>

#include "core/base/byte_reader.h"
#include "core/base/utf8_text.h"

namespace lumvik {
namespace {

constexpr std::uint8_t kArtNetId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', 0};
constexpr std::size_t kPollSize = 14;
constexpr std::size_t kPollReplyMinSize = 207;
constexpr std::size_t kDmxHeaderSize = 18;

// A fixed text field: up to its first zero byte.
std::string text_field(std::span<const std::uint8_t> field) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return utf8_or_replacement(field.first(static_cast<std::size_t>(end - field.begin())));
}

}  // namespace

std::optional<ArtPacket> parse_artnet_packet(std::span<const std::uint8_t> datagram) {
  const ByteReader in(datagram);
  if (datagram.size() < kArtNetHeaderSize) return std::nullopt;
  if (std::memcmp(datagram.data(), kArtNetId, sizeof kArtNetId) != 0) return std::nullopt;
  const std::uint16_t op = in.u16le_at(8).value_or(0);

  switch (op) {
    case kOpPoll:
      if (datagram.size() < kPollSize) return std::nullopt;
      return ArtPoll{};

    case kOpPollReply: {
      if (datagram.size() < kPollReplyMinSize) return std::nullopt;
      ArtPollReplyIn reply;
      reply.ip = Ipv4::from_octets(datagram[10], datagram[11], datagram[12], datagram[13]);
      reply.short_name = text_field(datagram.subspan(26, 18));
      reply.long_name = text_field(datagram.subspan(44, 64));
      return reply;
    }

    case kOpDmx: {
      if (datagram.size() < kDmxHeaderSize) return std::nullopt;
      const std::size_t length = in.u16be_at(16).value_or(0);
      if (length < 1 || length > 512 || datagram.size() < kDmxHeaderSize + length) return std::nullopt;
      ArtDmx dmx;
      dmx.sequence = datagram[12];
      dmx.port_address = static_cast<std::uint16_t>(((datagram[15] & 0x7F) << 8) | datagram[14]);
      dmx.data = datagram.subspan(kDmxHeaderSize, length);
      return dmx;
    }

    default:
      return std::nullopt;
  }
}

}  // namespace lumvik
