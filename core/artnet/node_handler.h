#pragma once
// What the receive loop does with one datagram: check it, then answer a poll, note a
// controller's reply, or filter, count and deliver a DMX frame.

#include <cstdint>
#include <span>

#include "core/artnet/node_shared.h"
#include "core/net/ipv4.h"

namespace lumvik {

// Where poll replies go out (the receiving socket in the node; a recorder in tests).
class ReplySender {
 public:
  virtual ~ReplySender() = default;
  virtual bool send_to(const Endpoint& to, std::span<const std::uint8_t> bytes) = 0;
};

void handle_datagram(NodeShared& node, ReplySender& replies, std::span<const std::uint8_t> datagram,
                     const Endpoint& source);

}  // namespace lumvik
