#pragma once
// What changing shows needs of the live side: the active-recording slot (held across a
// switch), the replay player, the DMX store and the Art-Net node.

#include <mutex>
#include <optional>
#include <utility>

#include "core/artnet/artnet_node.h"

namespace lumvik {

struct AppState;

class ShowSwitchLive {
 public:
  virtual ~ShowSwitchLive() = default;
  // Takes the active-recording lock; it is held while the returned lock lives.
  virtual std::unique_lock<std::mutex> lock_recording_slot() = 0;
  // Whether a recording is in the slot; the caller holds the recording-slot lock.
  virtual bool recording_active() = 0;
  // Takes the player-slot lock, takes the player out and stops it; returns when its thread ended.
  virtual void stop_replay() = 0;
  // Takes the DmxStore lock: live source, every universe dropped, last-frame time forgotten.
  virtual void reset_dmx_to_live() = 0;
  virtual void restart_node() = 0;
};

// The running program's live side, reached through AppState.
class AppShowSwitchLive final : public ShowSwitchLive {
 public:
  explicit AppShowSwitchLive(AppState& state) : state_(state) {}
  // A node restart with these options instead of the program's own (tests: a free port).
  AppShowSwitchLive(AppState& state, NodeStartOptions node_options)
      : state_(state), node_options_(std::move(node_options)) {}
  std::unique_lock<std::mutex> lock_recording_slot() override;
  bool recording_active() override;
  void stop_replay() override;
  void reset_dmx_to_live() override;
  void restart_node() override;

 private:
  AppState& state_;
  std::optional<NodeStartOptions> node_options_;
};

}  // namespace lumvik
