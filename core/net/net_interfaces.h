#pragma once
// The computer's IPv4 interfaces, which the Art-Net node needs to pick the address it
// advertises and where it broadcasts its poll replies; plus a cache that lists again
// once its copy is older than 5 s.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/net/ipv4.h"

struct ifaddrs;

namespace lumvik {

using MacAddress = std::array<std::uint8_t, 6>;

struct NetInterface {
  std::string name;
  Ipv4 address;
  std::optional<Ipv4> netmask;
  std::optional<Ipv4> broadcast;
  std::optional<MacAddress> mac;
  bool loopback = false;
};

// Never fails: a failing getifaddrs gives an empty list.
std::vector<NetInterface> list_net_interfaces();

// The listing rule applied to a getifaddrs-style list (pure, for tests).
std::vector<NetInterface> net_interfaces_from(const ifaddrs* list);

class InterfaceCache {
 public:
  using Clock = std::chrono::steady_clock;
  using Lister = std::function<std::vector<NetInterface>()>;

  InterfaceCache(Lister lister, std::vector<NetInterface> initial, Clock::time_point listed_at);

  // A copy of the list, listed again first when the copy is more than 5 s old
  // (exactly 5 s is still fresh; a clock reading before the listing counts as fresh).
  std::vector<NetInterface> get(Clock::time_point now);

 private:
  Lister lister_;
  std::mutex mutex_;
  std::vector<NetInterface> list_;
  Clock::time_point listed_at_;
};

inline constexpr std::chrono::seconds kInterfaceCacheAge{5};

}  // namespace lumvik
