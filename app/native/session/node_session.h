#pragma once
// The live-DMX side of the application state: starting the Art-Net node, the activity
// word, the node's part of the status, and the two worker threads ("lumvik pump",
// "lumvik heartbeat") that the setup hook starts and nothing joins.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumvik {

struct AppState;
struct AppHandle;

// (Re)starts the node on the state's LiveShared; a failure is kept in node_error.
void start_node(AppState& state);

std::uint32_t activity_flags(AppState& state);

// The status' node parts, each read under its own lock.
std::optional<nlohmann::ordered_json> node_status_json(AppState& state, std::chrono::steady_clock::time_point now);
nlohmann::ordered_json node_config_json();
std::string dmx_source_text(AppState& state);  // "live" or "replay"

// Start the detached worker threads; failing to start one is fatal ("spawn pump thread",
// "spawn heartbeat thread").
void start_pump_thread(AppHandle& app);
void start_heartbeat_thread(AppHandle& app);

}  // namespace lumvik
