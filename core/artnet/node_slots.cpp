#include "core/artnet/node_slots.h"

#include "core/dmx/dmx_sinks.h"

namespace lumvik {

void start_node(NodeSlot& slot, NodeErrorSlot& error_slot, std::shared_ptr<LiveShared> live,
                const NodeStartOptions& options) {
  {
    std::lock_guard lock(slot.mutex);
    slot.node.reset();  // stops the old node and joins its threads while the slot is held
  }

  auto launched = launch_node(options, make_live_dmx_sink(std::move(live)));
  if (!launched) {
    std::lock_guard lock(error_slot.mutex);
    error_slot.error = NodeStartFailure{launched.error().code(), launched.error().text()};
    return;
  }

  {
    std::lock_guard lock(slot.mutex);
    slot.node = std::move(*launched);  // a node another start stored meanwhile is stopped here
  }
  std::lock_guard lock(error_slot.mutex);
  error_slot.error.reset();
}

}  // namespace lumvik
