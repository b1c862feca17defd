#pragma once
// The benchmarks' node: a real Art-Net node on a free loopback port, started as the
// program starts it (no reply broadcast), feeding `live`.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "core/artnet/node_slots.h"
#include "core/net/udp_socket.h"

namespace lumvik::bench {

// The node's endpoint, or nothing (said on stderr) when it did not start.
inline std::optional<Endpoint> start_loopback_node(NodeSlot& slot, NodeErrorSlot& error,
                                                   std::shared_ptr<LiveShared> live) {
  NodeStartOptions options;
  options.config.reply_broadcast = false;
  auto probe = open_plain_udp_socket(kLoopbackAddress, 0, 0);
  options.port = probe ? probe->local_endpoint().port : 0;
  probe = UdpSocket();
  start_node(slot, error, std::move(live), options);
  if (!slot.node) {
    std::fprintf(stderr, "node did not start: %s\n", error.error ? error.error->message.c_str() : "?");
    return std::nullopt;
  }
  return Endpoint{kLoopbackAddress, options.port};
}

}  // namespace lumvik::bench
