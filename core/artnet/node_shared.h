#pragma once
// The running node's shared state: its fixed configuration and sink, the statistics and
// filters behind the node lock, the interface cache (own lock) and the atomic counters.
// Everything keyed by what peers send is bounded, so forged floods cannot grow memory.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/artnet/drop_reason.h"
#include "core/artnet/node_config.h"
#include "core/dmx/dmx_sink.h"
#include "core/net/ipv4.h"
#include "core/net/net_interfaces.h"

namespace lumvik {

using NodeClock = std::chrono::steady_clock;

inline constexpr std::size_t kMaxNodeErrors = 5;
inline constexpr std::size_t kMaxArrivals = 400;
inline constexpr std::size_t kMaxSendersListed = 4;
inline constexpr std::chrono::milliseconds kRepeatWindow{8};
// Bounds on peer-keyed maps (a real rig has a handful of controllers and a few dozen universes).
inline constexpr std::size_t kMaxPortAddresses = 1024;   // universes and last frames
inline constexpr std::size_t kMaxControllers = 64;
inline constexpr std::size_t kMaxSequenceSendersPerUniverse = 8;
// The tables forget what has gone quiet, so a flood cannot lock a real sender out: a full
// table makes room by dropping its longest-quiet entry once that has been quiet this long
// (past the pages' 3 s recency for a universe; past a controller's 2.5-3 s poll interval
// with room to spare), and any entry quiet for the longer time leaves on its own.
inline constexpr std::chrono::seconds kUniverseQuietToReplace{3};
inline constexpr std::chrono::seconds kForgetUniverseAfter{60};
inline constexpr std::chrono::seconds kControllerQuietToReplace{10};
// A flood that never goes quiet is outdone by frequency: every ArtDmx counts for its
// port-address, the counts halve every quarter second (so they follow the last half second
// or so: a newcomer need not outlast what a flood piled up before it), and a newcomer heard
// clearly more often than the least-heard entry of a full table takes that entry's place. A
// real universe (tens of frames a second) gets in within a second; a flood spread over
// thousands of port-addresses heard a few times a second each does not push it out; entries
// a flood filled and stopped refreshing go first. Configured port-addresses are always let in.
inline constexpr std::size_t kPortAddressSpace = 1 << 15;
inline constexpr std::chrono::milliseconds kHeardHalvesEvery{250};
inline constexpr std::uint16_t kMinHeardToOutdo = 5;
inline constexpr std::chrono::seconds kForgetControllerAfter{30};
// The status lists at most this many of the most recently heard.
inline constexpr std::size_t kMaxUniversesListed = 128;
inline constexpr std::size_t kMaxControllersListed = 16;
// Poll replies: one per poller address per 500 ms, 20 per second in all.
inline constexpr std::chrono::milliseconds kReplyIntervalPerSource{500};
inline constexpr std::size_t kMaxRepliesPerSecond = 20;
inline constexpr std::size_t kMaxReplySources = 256;

struct ControllerEntry {
  std::string name;
  std::string long_name;
  NodeClock::time_point last_seen;
  bool polling = false;
};

struct UniverseStats {
  std::deque<NodeClock::time_point> arrivals;  // oldest first, at most 400
  std::vector<Endpoint> senders;               // at most 4, in order of first appearance
  NodeClock::time_point last_seen;
  std::uint64_t frames = 0;
  std::uint64_t sequence_gaps = 0;
  std::uint64_t channels = 0;
  std::uint64_t non_zero_channels = 0;
  // The last sequence number of each sender on this port-address (Art-Net numbers every
  // universe's frames on their own); at most kMaxSequenceSendersPerUniverse.
  std::vector<std::pair<Endpoint, std::uint8_t>> sequences;
};

struct LastFrame {
  NodeClock::time_point time;
  std::vector<std::uint8_t> data;
};

// Keeps poll replies from turning the node into an amplifier for forged polls.
class PollReplyLimiter {
 public:
  bool allow(Ipv4 source, NodeClock::time_point now);

 private:
  std::unordered_map<std::uint32_t, NodeClock::time_point> last_by_source_;
  std::deque<NodeClock::time_point> recent_;  // replies in the last second
};

struct NodeState {
  std::deque<std::string> errors;  // oldest first, at most five
  std::optional<NodeClock::time_point> last_poll;
  std::uint64_t polls = 0;
  std::optional<Ipv4> advertised_ip;
  std::map<Ipv4, ControllerEntry> controllers;
  std::map<std::uint16_t, UniverseStats> universes;
  std::uint64_t duplicate_frames = 0;
  std::unordered_map<std::uint16_t, LastFrame> last_frames;
  // While the universe table is full and nothing in it has been quiet long enough, a new
  // port-address is dropped without looking again until this instant.
  NodeClock::time_point universes_full_until{};
  // How often each port-address was heard lately (see kHeardHalvesEvery), and the
  // least-heard entry of the table as last looked up with its count then (looked up again
  // when that changed, at most once a millisecond).
  std::vector<std::uint16_t> heard = std::vector<std::uint16_t>(kPortAddressSpace);
  NodeClock::time_point heard_halved_at{};
  std::optional<std::uint16_t> least_heard;
  std::uint16_t least_heard_count = 0;
  NodeClock::time_point next_least_heard_lookup{};
  PollReplyLimiter reply_limiter;
};

struct NodeShared {
  NodeShared(NodeConfig config, DmxSink sink, InterfaceCache::Lister lister, std::vector<NetInterface> interfaces,
             NodeClock::time_point listed_at, std::deque<std::string> errors = {});

  const NodeConfig config;
  const DmxSink sink;

  std::mutex mutex;  // the node lock: never held while sending, listing interfaces or calling the sink
  NodeState state;

  InterfaceCache interfaces;  // its own lock, never taken under the node lock
  std::atomic<std::uint64_t> replies_sent{0};
  std::array<std::atomic<std::uint64_t>, kDropReasonCount> drops{};  // by DropReason
  std::atomic<bool> stop{false};
  std::function<NodeClock::time_point()> now = [] { return NodeClock::now(); };
};

// Counts one datagram dropped for `reason`; no lock needed.
inline void count_drop(NodeShared& node, DropReason reason) {
  node.drops[static_cast<std::size_t>(reason)].fetch_add(1, std::memory_order_relaxed);
}

// Adds a line unless it equals the newest; keeps the last five. The caller holds the node lock.
void push_node_error(NodeState& state, std::string line);

// Counts one ArtDmx for its port-address (halving every count once kHeardHalvesEvery passed).
// The caller holds the node lock.
void note_heard(NodeState& state, std::uint16_t port_address, NodeClock::time_point now);

// Whether a new port-address may enter the universe table: there is room, it is one the
// node is configured for, the longest-quiet entry has been quiet long enough to go, or it
// was heard clearly more often than the least-heard entry, which goes. The caller holds
// the node lock.
bool make_room_for_universe(NodeState& state, const NodeConfig& config, std::uint16_t port_address,
                            NodeClock::time_point now);
// Frees a place in a full controller table by dropping its longest-quiet entry when that
// has been quiet long enough; whether there is room now. The caller holds the node lock.
bool make_room_for_controller(NodeState& state, NodeClock::time_point now);

// Drops universes and controllers quiet past kForgetUniverseAfter / kForgetControllerAfter.
// The caller holds the node lock.
void forget_quiet_peers(NodeState& state, NodeClock::time_point now);

}  // namespace lumvik
