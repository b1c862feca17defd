#pragma once
// One UDP socket (IPv4), owned: the Art-Net node's sockets and the loopback peers of tests.

#include <cstdint>
#include <expected>
#include <span>

#include "core/net/ipv4.h"
#include "core/net/node_start_error.h"
#include "core/net/udp_socket_port.h"

namespace lumvik {

struct Received {
  enum class Kind { datagram, retry, failed };  // retry: time-out, would block, reset, interrupted
  Kind kind = Kind::retry;
  std::size_t size = 0;
  Endpoint source;
  bool from_ipv6 = false;
  int error_number = 0;
};

class UdpSocket {
 public:
  UdpSocket() = default;
  explicit UdpSocket(int fd) : fd_(fd) {}
  UdpSocket(UdpSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  ~UdpSocket();

  int fd() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }

  Received receive(std::span<std::uint8_t> buffer) const;
  bool send_to(const Endpoint& to, std::span<const std::uint8_t> bytes) const;
  Endpoint local_endpoint() const;

 private:
  int fd_ = -1;
};

inline constexpr std::uint16_t kArtNetPort = kArtNetUdpPort;
inline constexpr int kArtNetReceiveTimeoutMs = 200;

// A UDP socket bound to address:port, sharing the port with other Art-Net software
// (SO_REUSEADDR, SO_REUSEPORT), able to broadcast, with a 200 ms receive time-out.
std::expected<UdpSocket, NodeStartError> open_artnet_socket(Ipv4 address, std::uint16_t port = kArtNetPort);

// A plain socket for a peer: bound to address:port (0 = any free port), no sharing.
std::expected<UdpSocket, NodeStartError> open_plain_udp_socket(Ipv4 address, std::uint16_t port,
                                                               int receive_timeout_ms);

}  // namespace lumvik
