/*
 * Turns one raw datagram into a typed Art-Net packet or a DropReason. parse_artnet_packet checks
 * the shared header and ID, then picks the reader by OpCode, and the size each operation needs is
 * checked before its fields are taken. The data of an ArtDmx is not copied: it still points into
 * the caller's datagram.
 */
#include "core/artnet/artnet_packet.h"

#include <algorithm>

#include "core/base/byte_reader.h"
#include "core/base/utf8_text.h"

namespace lumvik {
namespace {

// A fixed text field: up to its first zero byte.
std::string text_field(std::span<const std::uint8_t> field) {
  // Without a zero byte, end is the field's end and the whole field is text: 18 non-zero bytes in
  // the short name are all taken.
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return utf8_or_replacement(field.first(static_cast<std::size_t>(end - field.begin())));
}

ParsedPacket read_poll_reply(const ByteReader& in) {
  namespace reply = art_poll_reply;
  // This minimum of 207 bytes lies past the end of the long name at 108, so the empty and zero
  // fallbacks below are not reached.
  if (!in.fits(0, reply::kMinSizeRead)) return DropReason::short_header;
  const auto field = [&](ArtField f) { return in.bytes_at(f.at, f.size).value_or(std::span<const std::uint8_t>{}); };
  const auto octet = [&](std::size_t i) { return in.u8_at(reply::kIpAddress + i).value_or(0); };
  ArtPollReplyIn read;
  read.ip = Ipv4::from_octets(octet(0), octet(1), octet(2), octet(3));
  read.short_name = text_field(field(reply::kShortName));
  read.long_name = text_field(field(reply::kLongName));
  return read;
}

ParsedPacket read_dmx(const ByteReader& in) {
  if (!in.fits(0, art_dmx::kHeaderSize)) return DropReason::short_header;
  const std::size_t length = in.u16be_at(art_dmx::kLengthHi).value_or(0);
  if (length < 1 || length > art_dmx::kMaxLength) return DropReason::length_out_of_range;
  // A Length of 512 with 100 bytes behind it is refused here; bytes beyond Length are left unread.
  const auto data = in.bytes_at(art_dmx::kData, length);
  if (!data) return DropReason::length_past_datagram;
  ArtDmx dmx;
  dmx.sequence = in.u8_at(art_dmx::kSequence).value_or(0);
  const std::uint8_t net = in.u8_at(art_dmx::kNet).value_or(0);
  // Net 0x81 and SubUni 0x23 give 0x0123: the mask drops the top bit, leaving a 15-bit address.
  dmx.port_address = static_cast<std::uint16_t>(((net & 0x7F) << 8) | in.u8_at(art_dmx::kSubUni).value_or(0));
  dmx.data = *data;
  return dmx;
}

}  // namespace

ParsedPacket parse_artnet_packet(std::span<const std::uint8_t> datagram) {
  const ByteReader in(datagram);
  const auto id = in.bytes_at(art_net::kIdField.at, art_net::kIdField.size);
  const auto op = in.u16le_at(art_net::kOpCode);
  if (!id || !op) return DropReason::short_header;
  if (!std::ranges::equal(*id, art_net::kId)) return DropReason::wrong_id;

  switch (*op) {
    case art_net::kOpPoll:
      if (!in.fits(0, art_poll::kSize)) return DropReason::short_header;
      return ArtPoll{};
    case art_net::kOpPollReply: return read_poll_reply(in);
    case art_net::kOpDmx: return read_dmx(in);
    default: return DropReason::unknown_opcode;
  }
}

}  // namespace lumvik
