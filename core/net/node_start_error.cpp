/*
 * Turns the errno of a failed socket call into an error value with a code and a user message. The
 * two bind failures with a message of their own need only address and port; for the io kind the
 * system's text is stored, because text() has nothing else to show.
 */
#include "core/net/node_start_error.h"

#include <cerrno>
#include <cstring>

namespace lumvik {

std::string NodeStartError::code() const {
  switch (kind) {
    case Kind::address_not_available: return "address_not_available";
    case Kind::port_in_use: return "port_in_use";
    case Kind::io: break;
  }
  // The io case breaks out to here, so a kind outside the enum also gets a defined result.
  return "io";
}

std::string NodeStartError::text() const {
  switch (kind) {
    case Kind::address_not_available:
      return "address " + to_string(address) + " is not set up on this computer";
    case Kind::port_in_use:
      return "UDP " + std::to_string(port) + " on " + to_string(address) + " is held exclusively by another app";
    case Kind::io: break;
  }
  return system_text;
}

NodeStartError classify_bind_error(Ipv4 address, std::uint16_t port, int error_number) {
  if (error_number == EADDRINUSE) return {NodeStartError::Kind::port_in_use, address, port, {}};
  if (error_number == EADDRNOTAVAIL) return {NodeStartError::Kind::address_not_available, address, port, {}};
  return {NodeStartError::Kind::io, address, port, socket_error_text(error_number)};
}

std::string socket_error_text(int error_number) {
  char buffer[256] = {};
  // GNU strerror_r returns the text, which may or may not live in the buffer.
  return std::string(strerror_r(error_number, buffer, sizeof buffer));
}

}  // namespace lumvik
