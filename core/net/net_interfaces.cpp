/*
 * Turns the system's interface list into one record per IPv4 address. A first pass gathers entries
 * by interface name, because the hardware address comes in an entry of its own; a second pass
 * joins it to each address of that name. The cache keeps such a list and asks its lister again
 * once the list is too old.
 */
#include "core/net/net_interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

#include <algorithm>
#include <arpa/inet.h>

namespace lumvik {
namespace {

std::optional<Ipv4> ipv4_of(const sockaddr* address) {
  // The netmask and broadcast pointers may be null, which gives nothing here.
  if (address == nullptr || address->sa_family != AF_INET) return std::nullopt;
  const auto* in = reinterpret_cast<const sockaddr_in*>(address);
  return Ipv4{ntohl(in->sin_addr.s_addr)};
}

struct Group {
  std::string name;
  std::vector<const ifaddrs*> ipv4_entries;
  std::optional<MacAddress> mac;
};

}  // namespace

std::vector<NetInterface> net_interfaces_from(const ifaddrs* list) {
  std::vector<Group> groups;  // in order of first appearance
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_name == nullptr || entry->ifa_addr == nullptr) continue;
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& g) { return g.name == entry->ifa_name; });
    if (group == groups.end()) group = groups.insert(groups.end(), Group{entry->ifa_name, {}, {}});
    if (entry->ifa_addr->sa_family == AF_INET) {
      group->ipv4_entries.push_back(entry);
    } else if (entry->ifa_addr->sa_family == AF_PACKET) {
      const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
      // Only six-byte hardware addresses fit a MacAddress; with other lengths the interface has
      // none.
      if (link->sll_halen == 6) {
        MacAddress mac{};
        std::copy_n(link->sll_addr, 6, mac.begin());
        group->mac = mac;
      }
    }
  }

  std::vector<NetInterface> interfaces;
  for (const Group& group : groups) {
    for (const ifaddrs* entry : group.ipv4_entries) {
      NetInterface itf;
      itf.name = group.name;
      itf.address = *ipv4_of(entry->ifa_addr);
      itf.netmask = ipv4_of(entry->ifa_netmask);
      // ifa_broadaddr shares its slot with the point-to-point peer: only IFF_BROADCAST makes it one.
      if ((entry->ifa_flags & IFF_BROADCAST) != 0) itf.broadcast = ipv4_of(entry->ifa_broadaddr);
      if (!itf.broadcast && itf.netmask) itf.broadcast = Ipv4{itf.address.value | ~itf.netmask->value};
      itf.mac = group.mac;
      itf.loopback = itf.address.is_loopback();
      interfaces.push_back(std::move(itf));
    }
  }
  return interfaces;
}

std::vector<NetInterface> list_net_interfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  auto interfaces = net_interfaces_from(list);
  // The groups pointed into this list, but the results hold copies, so it can be freed now.
  freeifaddrs(list);
  return interfaces;
}

InterfaceCache::InterfaceCache(Lister lister, std::vector<NetInterface> initial, Clock::time_point listed_at)
    : lister_(std::move(lister)), list_(std::move(initial)), listed_at_(listed_at) {}

std::vector<NetInterface> InterfaceCache::get(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // A time before the last listing keeps the old list, as does an age of exactly the limit. The
  // lister runs under the mutex, so other callers wait for the new list.
  if (now > listed_at_ && now - listed_at_ > kInterfaceCacheAge) {
    list_ = lister_ ? lister_() : std::vector<NetInterface>{};
    listed_at_ = now;
  }
  return list_;
}

}  // namespace lumvik
