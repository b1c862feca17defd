#pragma once
// The running-node slot and the node start error (two members of the application state,
// each behind its own lock, never held together), and start_node, which (re)starts the
// node: it stops the old node first, so at most one runs.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/artnet/artnet_node.h"
#include "core/dmx/live_shared.h"

namespace lumvik {

struct NodeStartFailure {
  std::string code;     // "address_not_available", "port_in_use" or "io"
  std::string message;
};

struct NodeSlot {
  std::mutex mutex;
  std::unique_ptr<RunningNode> node;
};

struct NodeErrorSlot {
  std::mutex mutex;
  std::optional<NodeStartFailure> error;
};

// Afterwards either a node runs and the error slot is empty, or none runs and it holds why.
void start_node(NodeSlot& slot, NodeErrorSlot& error_slot, std::shared_ptr<LiveShared> live,
                const NodeStartOptions& options = {});

}  // namespace lumvik
