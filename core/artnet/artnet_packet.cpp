#include "core/artnet/artnet_packet.h"

#include <algorithm>
#include <cstring>

namespace lumvik {
namespace {

constexpr std::uint8_t kArtNetId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', 0};
constexpr std::size_t kPollSize = 14;
constexpr std::size_t kPollReplyMinSize = 207;
constexpr std::size_t kDmxHeaderSize = 18;

std::uint16_t u16le(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
std::uint16_t u16be(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// A fixed text field: up to its first zero byte.
std::string text_field(std::span<const std::uint8_t> field) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return utf8_lossy(field.first(static_cast<std::size_t>(end - field.begin())));
}

}  // namespace

std::string utf8_lossy(std::span<const std::uint8_t> bytes) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) {
      text += static_cast<char>(lead);
      ++i;
      continue;
    }
    std::size_t need = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    // Count the continuation bytes that fit; a short or broken sequence becomes one U+FFFD.
    std::size_t good = 0;
    while (good < need && i + 1 + good < bytes.size()) {
      const std::uint8_t next = bytes[i + 1 + good];
      const bool ok = good == 0 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
      if (!ok) break;
      ++good;
    }
    if (need > 0 && good == need) {
      text.append(reinterpret_cast<const char*>(bytes.data() + i), need + 1);
      i += need + 1;
    } else {
      text += kReplacement;
      i += 1 + good;
    }
  }
  return text;
}

std::optional<ArtPacket> parse_artnet_packet(std::span<const std::uint8_t> datagram) {
  if (datagram.size() < kArtNetHeaderSize) return std::nullopt;
  if (std::memcmp(datagram.data(), kArtNetId, sizeof kArtNetId) != 0) return std::nullopt;
  const std::uint16_t op = u16le(datagram, 8);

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
      const std::size_t length = u16be(datagram, 16);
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
