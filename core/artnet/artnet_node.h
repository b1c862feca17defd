#pragma once
// A running Art-Net node: its sockets' threads and their shared state. Dropping it sets
// the stop flag and joins every thread (each notices within one 200 ms receive time-out).

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/artnet/node_config.h"
#include "core/artnet/node_shared.h"
#include "core/dmx/dmx_sink.h"
#include "core/net/net_interfaces.h"
#include "core/net/node_start_error.h"
#include "core/net/udp_socket.h"

namespace lumvik {

class RunningNode {
 public:
  RunningNode(std::shared_ptr<NodeShared> shared, std::vector<std::string> socket_names,
              std::vector<std::thread> threads);
  RunningNode(const RunningNode&) = delete;
  RunningNode& operator=(const RunningNode&) = delete;
  ~RunningNode();

  void stop();  // sets the stop flag and joins the threads in socket order
  const std::vector<std::string>& socket_names() const { return socket_names_; }
  const std::shared_ptr<NodeShared>& shared() const { return shared_; }

 private:
  std::shared_ptr<NodeShared> shared_;
  std::vector<std::string> socket_names_;
  std::vector<std::thread> threads_;
};

struct NodeStartOptions {
  NodeConfig config = default_node_config();
  std::uint16_t port = kArtNetPort;  // 6454; tests pick a free port
  InterfaceCache::Lister list_interfaces = list_net_interfaces;
  std::function<NodeClock::time_point()> clock;  // the steady clock when empty (tests freeze it)
};

// One socket of the node's plan; a socket that is not required only costs a line in the errors.
struct PlannedSocket {
  Ipv4 address;
  std::string label;
  bool required = true;
};

std::vector<PlannedSocket> node_socket_plan(const NodeBind& bind, std::uint16_t port);

// The receive loop of one socket, until the node's stop flag is set.
void node_receive_loop(NodeShared& node, const UdpSocket& socket);

// Opens the sockets of the plan and starts one thread per socket ("artnet " + label).
// Fails with the error of the first required socket that cannot be opened.
std::expected<std::unique_ptr<RunningNode>, NodeStartError> launch_node(const NodeStartOptions& options,
                                                                          DmxSink sink);

}  // namespace lumvik
