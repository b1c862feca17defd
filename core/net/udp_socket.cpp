/*
 * Opens, reads, writes and closes IPv4 UDP sockets, converting addresses and ports between host
 * order and the network order of sockaddr_in. Both open functions hand the new descriptor to a
 * UdpSocket at once, so an early error return closes it. Opening reports a NodeStartError, while
 * receive() sorts errno into retry or failed and leaves the decision to its caller.
 */
#include "core/net/udp_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace lumvik {
namespace {

sockaddr_in to_sockaddr(const Endpoint& endpoint) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  address.sin_addr.s_addr = htonl(endpoint.address.value);
  return address;
}

bool set_flag(int fd, int option) {
  const int one = 1;
  return setsockopt(fd, SOL_SOCKET, option, &one, sizeof one) == 0;
}

bool set_receive_timeout(int fd, int milliseconds) {
  timeval timeout{};
  // Split because tv_usec must stay below one second: 1500 ms becomes 1 s and 500000 us, 200 ms
  // becomes 0 s and 200000 us.
  timeout.tv_sec = milliseconds / 1000;
  timeout.tv_usec = (milliseconds % 1000) * 1000;
  return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) == 0;
}

// Reads errno, so call it directly after the failing call, before another call can overwrite it.
NodeStartError io_error(Ipv4 address, std::uint16_t port) {
  return {NodeStartError::Kind::io, address, port, socket_error_text(errno)};
}

}  // namespace

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    // The source gives up the descriptor, otherwise its destructor would close it a second time.
    other.fd_ = -1;
  }
  return *this;
}

UdpSocket::~UdpSocket() {
  if (fd_ >= 0) ::close(fd_);
}

Received UdpSocket::receive(std::span<std::uint8_t> buffer) const {
  sockaddr_storage from{};
  socklen_t from_size = sizeof from;
  const ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &from_size);
  Received result;
  if (n < 0) {
    const int error = errno;
    // A time-out set with SO_RCVTIMEO arrives as EAGAIN or EWOULDBLOCK, so a quiet period counts
    // as a retry, not as a failure.
    const bool retry = error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT ||
                       error == ECONNRESET || error == ECONNREFUSED || error == EINTR;
    result.kind = retry ? Received::Kind::retry : Received::Kind::failed;
    result.error_number = error;
    return result;
  }
  // Zero bytes is an empty datagram, not an end of stream as with TCP, so it is reported with size
  // 0.
  result.kind = Received::Kind::datagram;
  result.size = static_cast<std::size_t>(n);
  if (from.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(from);
    result.source = Endpoint{Ipv4{ntohl(in.sin_addr.s_addr)}, ntohs(in.sin_port)};
  } else {
    result.from_ipv6 = true;
  }
  return result;
}

bool UdpSocket::send_to(const Endpoint& to, std::span<const std::uint8_t> bytes) const {
  const sockaddr_in address = to_sockaddr(to);
  // MSG_NOSIGNAL stands in for SO_NOSIGPIPE, which Linux does not have.
  const ssize_t n = ::sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr*>(&address), sizeof address);
  // Compared as signed numbers, so the -1 of a failed send cannot match a size.
  return n == static_cast<ssize_t>(bytes.size());
}

Endpoint UdpSocket::local_endpoint() const {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  // After a bind to port 0 this tells which port the system chose; a failure gives a default
  // Endpoint.
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return {};
  return Endpoint{Ipv4{ntohl(address.sin_addr.s_addr)}, ntohs(address.sin_port)};
}

std::expected<UdpSocket, NodeStartError> open_artnet_socket(Ipv4 address, std::uint16_t port) {
  UdpSocket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
  // The sharing options below must be set before bind, which is where the system checks them.
  if (!socket.is_open()) return std::unexpected(io_error(address, port));
  // SO_NOSIGPIPE does not exist on Linux; sends use MSG_NOSIGNAL instead, so its absence is no failure.
  if (!set_flag(socket.fd(), SO_REUSEADDR) || !set_flag(socket.fd(), SO_REUSEPORT) ||
      !set_flag(socket.fd(), SO_BROADCAST)) {
    return std::unexpected(io_error(address, port));
  }
  const sockaddr_in bind_address = to_sockaddr(Endpoint{address, port});
  if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&bind_address), sizeof bind_address) != 0) {
    return std::unexpected(classify_bind_error(address, port, errno));
  }
  if (!set_receive_timeout(socket.fd(), kArtNetReceiveTimeoutMs)) return std::unexpected(io_error(address, port));
  return socket;
}

std::expected<UdpSocket, NodeStartError> open_plain_udp_socket(Ipv4 address, std::uint16_t port,
                                                               int receive_timeout_ms) {
  UdpSocket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
  if (!socket.is_open()) return std::unexpected(io_error(address, port));
  const sockaddr_in bind_address = to_sockaddr(Endpoint{address, port});
  if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&bind_address), sizeof bind_address) != 0) {
    return std::unexpected(classify_bind_error(address, port, errno));
  }
  // With 0 or less no time-out is set, and receive() blocks until a datagram or an error arrives.
  if (receive_timeout_ms > 0 && !set_receive_timeout(socket.fd(), receive_timeout_ms)) {
    return std::unexpected(io_error(address, port));
  }
  return socket;
}

}  // namespace lumvik
