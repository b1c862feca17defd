#pragma once
// Why an Art-Net socket could not be opened, sorted into kinds the user can act on.

#include <string>

#include "core/net/ipv4.h"

namespace lumvik {

struct NodeStartError {
  enum class Kind { address_not_available, port_in_use, io };
  Kind kind = Kind::io;
  Ipv4 address;               // the address the bind asked for
  std::uint16_t port = 6454;  // the port the bind asked for
  std::string system_text;    // the system's own text (io)

  std::string code() const;  // "address_not_available", "port_in_use", "io"
  std::string text() const;  // the message shown to the user
};

// Sorts a failed bind (its errno) into a NodeStartError.
NodeStartError classify_bind_error(Ipv4 address, std::uint16_t port, int error_number);

std::string socket_error_text(int error_number);

}  // namespace lumvik
