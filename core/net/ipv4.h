#pragma once
// IPv4 addresses and UDP endpoints as plain values (first octet most significant),
// so maps order them the way people read them.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumvik {

struct Ipv4 {
  std::uint32_t value = 0;

  static constexpr Ipv4 from_octets(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return Ipv4{(std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) | (std::uint32_t{c} << 8) | d};
  }
  constexpr std::uint8_t octet(int index) const {
    return static_cast<std::uint8_t>(value >> (8 * (3 - index)));
  }
  constexpr bool is_loopback() const { return (value >> 24) == 127; }
  constexpr auto operator<=>(const Ipv4&) const = default;
};

inline constexpr Ipv4 kAnyAddress{0};
inline constexpr Ipv4 kLoopbackAddress = Ipv4::from_octets(127, 0, 0, 1);
inline constexpr Ipv4 kLoopbackBroadcast = Ipv4::from_octets(127, 255, 255, 255);
inline constexpr Ipv4 kLimitedBroadcast{0xFFFFFFFFu};

std::string to_string(Ipv4 address);                     // dotted decimal
std::optional<Ipv4> parse_ipv4(std::string_view text);   // dotted decimal, four octets

struct Endpoint {
  Ipv4 address;
  std::uint16_t port = 0;
  constexpr auto operator<=>(const Endpoint&) const = default;
};

std::string to_string(const Endpoint& endpoint);  // "a.b.c.d:port"

struct EndpointHash {
  std::size_t operator()(const Endpoint& e) const noexcept {
    return std::hash<std::uint64_t>{}((std::uint64_t{e.address.value} << 16) | e.port);
  }
};

}  // namespace lumvik
