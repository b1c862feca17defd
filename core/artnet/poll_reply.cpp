#include "core/artnet/poll_reply.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/net/udp_socket_port.h"

namespace lumvik {
namespace {

void put_text(PollReply& reply, std::size_t at, std::size_t max_chars, std::string_view text) {
  const std::string ascii = printable_ascii(text, max_chars);
  std::memcpy(reply.data() + at, ascii.data(), ascii.size());
}

void put_ipv4(PollReply& reply, std::size_t at, Ipv4 address) {
  for (int i = 0; i < 4; ++i) reply[at + static_cast<std::size_t>(i)] = address.octet(i);
}

}  // namespace

PollAddressing choose_poll_addressing(const NodeConfig& config, const std::vector<NetInterface>& interfaces,
                                      Ipv4 poller) {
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
  if (!addressing.mac && facing != nullptr) addressing.mac = facing->mac;
  if (facing != nullptr) addressing.facing = FacingInterface{facing->broadcast, facing->loopback};
  return addressing;
}

std::optional<std::string> check_reply_port_addresses(const std::vector<std::uint16_t>& port_addresses) {
  if (port_addresses.empty()) return std::string("need at least one port address");
  const std::size_t n = std::min<std::size_t>(port_addresses.size(), 4);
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
    if (byte >= 0x20 && byte <= 0x7E) out += c;
  }
  return out;
}

std::string node_report_text(std::uint64_t replies_sent) {
  char counter[8];
  std::snprintf(counter, sizeof counter, "%04u", static_cast<unsigned>((replies_sent + 1) % 10000));
  return std::string("#0001 [") + counter + "] Power On Tests successful";
}

PollReply build_poll_reply(const NodeConfig& config, const PollReplyFacts& facts) {
  PollReply reply{};
  static constexpr char kId[] = "Art-Net";
  std::memcpy(reply.data(), kId, sizeof kId);  // with its zero byte
  reply[8] = 0x00;
  reply[9] = 0x21;
  put_ipv4(reply, 10, facts.advertised);
  reply[14] = static_cast<std::uint8_t>(kArtNetUdpPort & 0xFF);
  reply[15] = static_cast<std::uint8_t>(kArtNetUdpPort >> 8);
  reply[16] = 0x00;
  reply[17] = 0x01;
  const std::uint16_t first = config.port_addresses.empty() ? 0 : config.port_addresses[0];
  reply[18] = static_cast<std::uint8_t>((first >> 8) & 0x7F);
  reply[19] = static_cast<std::uint8_t>((first >> 4) & 0x0F);
  reply[20] = 0x00;
  reply[21] = 0xFF;
  reply[22] = 0x00;
  reply[23] = 0xD0;
  put_text(reply, 26, 17, config.short_name);
  put_text(reply, 44, 63, config.short_name + " 3D visualizer");
  put_text(reply, 108, 63, node_report_text(facts.replies_sent));

  const std::size_t n = std::min<std::size_t>(config.port_addresses.size(), 4);
  reply[172] = 0x00;
  reply[173] = static_cast<std::uint8_t>(n);
  for (std::size_t i = 0; i < n; ++i) {
    reply[174 + i] = 0x80;
    reply[182 + i] = facts.any_dmx ? 0x80 : 0x00;
    reply[190 + i] = static_cast<std::uint8_t>(config.port_addresses[i] & 0x0F);
  }
  reply[200] = config.style_visual ? 0x06 : 0x00;
  if (facts.mac) std::copy(facts.mac->begin(), facts.mac->end(), reply.begin() + 201);
  put_ipv4(reply, 207, facts.advertised);
  reply[211] = 0x01;
  reply[212] = 0x08;
  reply[226] = 0x00;
  reply[227] = 44;
  return reply;
}

std::vector<Endpoint> poll_reply_destinations(const Endpoint& poller, const std::optional<FacingInterface>& facing,
                                              bool reply_broadcast) {
  std::vector<Endpoint> candidates{{poller.address, kArtNetUdpPort}};
  if (poller.port != kArtNetUdpPort) candidates.push_back(poller);
  if (reply_broadcast) {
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
