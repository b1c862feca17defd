#pragma once
// The node's settings, built from defaults at every start and never stored.

#include <cstdint>
#include <string>
#include <vector>

#include "core/net/ipv4.h"

namespace lumvik {

enum class BindMode : std::uint8_t { own = 0, shared = 1 };

struct NodeBind {
  BindMode mode = BindMode::shared;
  Ipv4 address;  // used in own mode only
};

struct NodeConfig {
  std::string short_name = "lumvik";
  std::vector<std::uint16_t> port_addresses{0, 1, 2, 3};  // only the first four are advertised
  NodeBind bind;
  bool reply_broadcast = true;
  bool style_visual = false;
};

// The defaults. SoundSwitch runs on another computer on Linux, so the node listens on
// every interface (shared, 0.0.0.0:6454) and advertises the interface facing the poller.
inline NodeConfig default_node_config() { return NodeConfig{}; }

// The own-address mode: one socket on the address, one on 0.0.0.0 for broadcast polls.
inline NodeConfig own_address_node_config(Ipv4 address) {
  NodeConfig config;
  config.bind = NodeBind{BindMode::own, address};
  return config;
}

}  // namespace lumvik
