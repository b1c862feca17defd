#pragma once
// The node as the status snapshot shows it (`node`, `config`), as plain data and as JSON
// in the fixed key order.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/artnet/artnet_node.h"
#include "core/artnet/drop_reason.h"
#include "core/artnet/node_config.h"

namespace lumvik {

struct ControllerStatus {
  std::string name;
  std::string long_name;
  Ipv4 ip;
  bool polling = false;
  std::uint64_t last_seen_ms_ago = 0;
};

struct UniverseStatus {
  std::uint16_t port_address = 0;
  std::uint8_t net = 0;
  std::uint8_t sub_net = 0;
  std::uint8_t universe = 0;
  std::uint32_t fps = 0;
  std::uint64_t frames = 0;
  std::uint64_t last_seen_ms_ago = 0;
  std::uint64_t sequence_gaps = 0;
  std::vector<std::string> senders;
  std::uint64_t channels = 0;
  std::uint64_t non_zero_channels = 0;
};

struct NodeStatus {
  bool running = false;
  std::vector<std::string> sockets;
  std::optional<Ipv4> advertised_ip;
  std::uint64_t polls = 0;
  std::optional<std::uint64_t> last_poll_ms_ago;
  std::uint64_t replies_sent = 0;
  std::vector<ControllerStatus> controllers;
  std::vector<UniverseStatus> universes;
  bool same_ip_as_controller = false;
  std::uint64_t duplicate_frames = 0;
  std::vector<std::string> errors;
  std::array<std::uint64_t, kDropReasonCount> drops{};  // datagrams let go, by DropReason
};

// Reads the node under its lock; drops arrivals more than 1 s old (they stay dropped).
NodeStatus node_status(const RunningNode& node, NodeClock::time_point now);
NodeStatus node_status(NodeShared& shared, std::vector<std::string> sockets, NodeClock::time_point now);

// Whole milliseconds from `then` to `now`; 0 when `then` is later.
std::uint64_t ms_ago(NodeClock::time_point then, NodeClock::time_point now);

nlohmann::ordered_json to_json(const NodeStatus& status);
nlohmann::ordered_json to_json(const NodeConfig& config);

}  // namespace lumvik
