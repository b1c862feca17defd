/*
 * Converts addresses and endpoints to dotted text and parses addresses back, refusing text with
 * anything before, between or after the four octets.
 */
#include "core/net/ipv4.h"

#include <charconv>

namespace lumvik {

std::string to_string(Ipv4 address) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) text += '.';
    text += std::to_string(address.octet(i));
  }
  return text;
}

std::optional<Ipv4> parse_ipv4(std::string_view text) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
    }
    unsigned octet = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), octet);
    const auto digits = static_cast<std::size_t>(end - text.data());
    // The digit count refuses "0001", which the value alone would let through; "300" fails on its
    // value.
    if (ec != std::errc{} || digits == 0 || digits > 3 || octet > 255) return std::nullopt;
    value = (value << 8) | octet;
    text.remove_prefix(digits);
  }
  if (!text.empty()) return std::nullopt;
  return Ipv4{value};
}

std::string to_string(const Endpoint& endpoint) {
  return to_string(endpoint.address) + ":" + std::to_string(endpoint.port);
}

}  // namespace lumvik
