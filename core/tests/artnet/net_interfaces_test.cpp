/*
 * Checks how a getifaddrs list becomes a list of interfaces and when the cached list is read
 * again, without touching the machine's real interfaces. FakeIfaddrs must outlive the walk over
 * its list, because the nodes point into its own containers. The cache test passes in its own time
 * points and a counting lister, so nothing sleeps.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>

#include <cstring>
#include <deque>

#include "core/net/net_interfaces.h"

namespace lumvik {
namespace {

// A getifaddrs-style list built by hand.
class FakeIfaddrs {
 public:
  void add_ipv4(const char* name, const char* address, const char* netmask, const char* broadcast) {
    ifaddrs& entry = next(name);
    entry.ifa_addr = in(address);
    entry.ifa_netmask = netmask ? in(netmask) : nullptr;
    if (broadcast) {
      // The flag tells a reader that ifa_broadaddr holds a broadcast address and not the peer of a
      // point-to-point link.
      entry.ifa_flags |= IFF_BROADCAST;
      entry.ifa_broadaddr = in(broadcast);
    }
  }
  void add_link(const char* name, std::array<std::uint8_t, 6> mac) {
    auto& link = links_.emplace_back();
    link.sll_family = AF_PACKET;
    link.sll_halen = 6;
    std::memcpy(link.sll_addr, mac.data(), 6);
    next(name).ifa_addr = reinterpret_cast<sockaddr*>(&link);
  }
  const ifaddrs* head() const { return entries_.empty() ? nullptr : &entries_.front(); }

 private:
  // Appends a zeroed entry and links the former last one to it. The name is not copied, so it must
  // outlive the list, as a literal does.
  ifaddrs& next(const char* name) {
    ifaddrs& entry = entries_.emplace_back();
    entry.ifa_name = const_cast<char*>(name);
    if (entries_.size() > 1) entries_[entries_.size() - 2].ifa_next = &entry;
    return entry;
  }
  sockaddr* in(const char* text) {
    auto& address = addresses_.emplace_back();
    address.sin_family = AF_INET;
    inet_pton(AF_INET, text, &address.sin_addr);
    return reinterpret_cast<sockaddr*>(&address);
  }
  // Adding at the end of a deque leaves its elements in place, so the ifa_next links and address
  // pointers stay valid; a growing vector would break them.
  std::deque<ifaddrs> entries_;
  std::deque<sockaddr_in> addresses_;
  std::deque<sockaddr_ll> links_;
};

TEST(NetInterfaces, ListsEveryIpv4AddressWithItsGroupsMacAndDerivedBroadcast) {
  FakeIfaddrs list;
  list.add_link("eth0", {1, 2, 3, 4, 5, 6});
  list.add_ipv4("eth0", "192.168.1.5", "255.255.255.0", nullptr);
  list.add_ipv4("eth0", "10.0.0.5", "255.0.0.0", "10.255.255.255");
  list.add_ipv4("lo", "127.0.0.1", "255.0.0.0", nullptr);
  list.add_ipv4("tun0", "172.16.0.2", nullptr, nullptr);

  const auto interfaces = net_interfaces_from(list.head());
  ASSERT_EQ(interfaces.size(), 4u);
  EXPECT_EQ(interfaces[0].name, "eth0");
  EXPECT_EQ(interfaces[0].broadcast, Ipv4::from_octets(192, 168, 1, 255));  // from the netmask
  EXPECT_EQ(interfaces[1].broadcast, Ipv4::from_octets(10, 255, 255, 255));
  EXPECT_EQ(interfaces[0].mac, interfaces[1].mac);
  EXPECT_EQ(interfaces[0].mac, (MacAddress{1, 2, 3, 4, 5, 6}));
  // The fake entries never set IFF_LOOPBACK, so loopback has to be told from the address or the
  // name.
  EXPECT_TRUE(interfaces[2].loopback);
  EXPECT_FALSE(interfaces[2].mac.has_value());
  EXPECT_FALSE(interfaces[3].broadcast.has_value());
  EXPECT_FALSE(interfaces[3].netmask.has_value());
}

TEST(NetInterfaces, CacheListsAgainOnlyWhenOlderThanFiveSeconds) {
  int listings = 0;
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  InterfaceCache cache([&] { ++listings; return std::vector<NetInterface>{}; }, {}, t0);
  // Exactly five seconds is still fresh, and so is a time before the first listing.
  cache.get(t0 + std::chrono::seconds(5));
  cache.get(t0 - std::chrono::seconds(1));
  EXPECT_EQ(listings, 0);
  cache.get(t0 + std::chrono::seconds(5) + std::chrono::nanoseconds(1));
  EXPECT_EQ(listings, 1);
  // The listing just past five seconds restarted the age, so this one is under a second old.
  cache.get(t0 + std::chrono::seconds(6));
  EXPECT_EQ(listings, 1);
}

}  // namespace
}  // namespace lumvik
