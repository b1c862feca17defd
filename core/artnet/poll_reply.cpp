/*
 * Works out the answer to one poll: which address to advertise, the bytes of the reply and where
 * to send it. The interface list and the poller's address yield a PollAddressing, whose address
 * and MAC are what PollReplyFacts asks for and whose facing interface steers the choice of
 * broadcast address. The port addresses should pass their check before a reply is built, because
 * one reply has room for a single Net and SubNet. Nothing here sends or keeps state.
 */
#include "core/artnet/poll_reply.h"

#include <algorithm>
#include <cstdio>

#include "core/base/byte_writer.h"
#include "core/net/udp_socket_port.h"

namespace lumvik {
namespace {

namespace field = art_poll_reply;

// Writes no padding or terminator of its own: it relies on the reply having been zeroed, and on
// each field being written once.
void put_text(PollReply& reply, ArtField at, std::string_view text) {
  const std::string ascii = printable_ascii(text, at.size - 1);  // the last byte stays zero
  put_bytes(reply, at.at, std::span(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size()));
}

void put_ipv4(PollReply& reply, std::size_t at, Ipv4 address) {
  for (int i = 0; i < 4; ++i) put_u8(reply, at + static_cast<std::size_t>(i), address.octet(i));
}

}  // namespace

PollAddressing choose_poll_addressing(const NodeConfig& config, const std::vector<NetInterface>& interfaces,
                                      Ipv4 poller) {
  // An interface that has the poller's own address wins over a subnet match, so a poller on this
  // machine is answered with the address it uses, even if an earlier interface is on the same
  // subnet.
  const NetInterface* facing = nullptr;
  for (const auto& itf : interfaces) {
    if (itf.address == poller) {
      facing = &itf;
      break;
    }
  }
  if (facing == nullptr) {
    for (const auto& itf : interfaces) {
      if (!itf.loopback && itf.netmask && ((itf.address.value ^ poller.value) & itf.netmask->value) == 0) {
        facing = &itf;
        break;
      }
    }
  }

  PollAddressing addressing;
  // In shared mode the advertised address depends on the poller, with loopback when no interface
  // faces it; otherwise it is the configured address whoever polls.
  if (config.bind.mode == BindMode::shared) {
    addressing.advertised = facing != nullptr ? facing->address : kLoopbackAddress;
  } else {
    addressing.advertised = config.bind.address;
  }
  for (const auto& itf : interfaces) {
    if (itf.address == addressing.advertised) {
      addressing.mac = itf.mac;
      break;
    }
  }
  // Falls back to the facing interface's MAC when the advertised address is not in the list or its
  // interface has no MAC.
  if (!addressing.mac && facing != nullptr) addressing.mac = facing->mac;
  if (facing != nullptr) addressing.facing = FacingInterface{facing->broadcast, facing->loopback};
  return addressing;
}

std::optional<std::string> check_reply_port_addresses(const std::vector<std::uint16_t>& port_addresses) {
  if (port_addresses.empty()) return std::string("need at least one port address");
  const std::size_t n = std::min<std::size_t>(port_addresses.size(), 4);
  // The mask keeps Net and SubNet and drops the universe nibble: 0x0012 and 0x001F both give
  // 0x0010 and agree, while 0x0021 gives 0x0020 and is refused. Entries after the fourth are not
  // compared.
  const std::uint16_t net_and_subnet = port_addresses[0] & 0x7FF0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((port_addresses[i] & 0x7FF0) != net_and_subnet) {
      return std::string("all advertised port addresses must share Net and SubNet");
    }
  }
  return std::nullopt;
}

std::string printable_ascii(std::string_view text, std::size_t max_chars) {
  std::string out;
  for (const char c : text) {
    if (out.size() >= max_chars) break;
    // Bytes of multi-byte UTF-8 characters are all >= 0x80, so they are skipped whole.
    const auto byte = static_cast<unsigned char>(c);
    // Skipped bytes do not count towards the limit: "Café" becomes "Caf" and uses three
    // characters.
    if (byte >= 0x20 && byte <= 0x7E) out += c;
  }
  return out;
}

std::string node_report_text(std::uint64_t replies_sent) {
  char counter[8];
  // The count includes the reply being built, so 0 prints as 0001, and it wraps from 9999 to 0000.
  // The modulo is taken before the narrowing cast and keeps the text to four digits, which fit the
  // buffer.
  std::snprintf(counter, sizeof counter, "%04u", static_cast<unsigned>((replies_sent + 1) % 10000));
  return std::string("#0001 [") + counter + "] Power On Tests successful";
}

PollReply build_poll_reply(const NodeConfig& config, const PollReplyFacts& facts) {
  // Zeroing matters: text ends, a missing MAC, unused ports and every field not set below are left
  // as zero.
  PollReply reply{};
  put_bytes(reply, art_net::kIdField.at, art_net::kId);
  put_u16le(reply, art_net::kOpCode, art_net::kOpPollReply);
  put_ipv4(reply, field::kIpAddress, facts.advertised);
  put_u16le(reply, field::kPort, kArtNetUdpPort);
  put_u16be(reply, field::kVersInfoHi, field::kFirmwareVersion);
  // The first port address supplies Net and SubNet for the whole reply, and each port adds its low
  // nibble below. 0x0123 gives Net 1, SubNet 2 and port value 3.
  const std::uint16_t first = config.port_addresses.empty() ? 0 : config.port_addresses[0];
  put_u8(reply, field::kNetSwitch, static_cast<std::uint8_t>((first >> 8) & 0x7F));
  put_u8(reply, field::kSubSwitch, static_cast<std::uint8_t>((first >> 4) & 0x0F));
  put_u16be(reply, field::kOemHi, field::kOemUnknown);
  put_u8(reply, field::kStatus1, field::kStatus1IndicatorsNormal | field::kStatus1AddressesFromFrontPanel);
  put_text(reply, field::kShortName, config.short_name);
  put_text(reply, field::kLongName, config.short_name + " 3D visualizer");
  put_text(reply, field::kNodeReport, node_report_text(facts.replies_sent));

  const std::size_t ports = std::min(config.port_addresses.size(), field::kMaxPorts);
  put_u16be(reply, field::kNumPortsHi, static_cast<std::uint16_t>(ports));
  for (std::size_t i = 0; i < ports; ++i) {
    put_u8(reply, field::kPortTypes.at + i, field::kPortTypeOutputsDmx);
    // One flag serves all ports: once any DMX was accepted, each advertised port is shown as
    // transmitting.
    put_u8(reply, field::kGoodOutputA.at + i, facts.any_dmx ? field::kGoodOutputTransmitting : 0x00);
    put_u8(reply, field::kSwOut.at + i, static_cast<std::uint8_t>(config.port_addresses[i] & 0x0F));
  }
  put_u8(reply, field::kStyle, config.style_visual ? field::kStyleVisual : field::kStyleNode);
  if (facts.mac) put_bytes(reply, field::kMac.at, *facts.mac);
  put_ipv4(reply, field::kBindIp, facts.advertised);
  put_u8(reply, field::kBindIndex, 1);
  put_u8(reply, field::kStatus2, field::kStatus2FifteenBitPortAddress);
  put_u16be(reply, field::kRefreshRateHi, field::kRefreshRate);
  return reply;
}

std::vector<Endpoint> poll_reply_destinations(const Endpoint& poller, const std::optional<FacingInterface>& facing,
                                              bool reply_broadcast) {
  std::vector<Endpoint> candidates{{poller.address, kArtNetUdpPort}};
  if (poller.port != kArtNetUdpPort) candidates.push_back(poller);
  if (reply_broadcast) {
    // Loopback broadcast stands in when no interface faces the poller or the facing one is
    // loopback. An interface without a broadcast address leaves the limited broadcast here, and
    // the duplicate test below then drops the second copy.
    Ipv4 directed = kLimitedBroadcast;
    if (!facing || facing->loopback) {
      directed = kLoopbackBroadcast;
    } else if (facing->broadcast) {
      directed = *facing->broadcast;
    }
    candidates.push_back({directed, kArtNetUdpPort});
    candidates.push_back({kLimitedBroadcast, kArtNetUdpPort});
  }
  std::vector<Endpoint> destinations;
  for (const auto& candidate : candidates) {
    if (destinations.empty() || !(destinations.back() == candidate)) destinations.push_back(candidate);
  }
  return destinations;
}

}  // namespace lumvik
