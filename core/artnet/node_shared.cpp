/*
 * Keeps the node's tables bounded: stored errors, universes, controllers and recent poll replies.
 * When the universes or controllers are full, a newcomer normally has to displace an entry that
 * has been quiet long enough or, for universes, one heard clearly less. The functions take no lock
 * themselves, so the caller must hold the node's mutex, as the datagram handlers do. note_heard
 * has to run before make_room_for_universe, whose choice rests on its counts.
 */
#include "core/artnet/node_shared.h"

#include <algorithm>

namespace lumvik {
namespace {

NodeClock::duration quiet_for(NodeClock::time_point last_heard, NodeClock::time_point now) {
  // A time later than now counts as no quiet at all, so the difference can't go negative.
  return now > last_heard ? now - last_heard : NodeClock::duration::zero();
}

void forget_universe(NodeState& state, std::uint16_t port_address) {
  state.last_frames.erase(port_address);
  state.universes.erase(port_address);
}

}  // namespace

NodeShared::NodeShared(NodeConfig config_in, DmxSink sink_in, InterfaceCache::Lister lister,
                       std::vector<NetInterface> listed, NodeClock::time_point listed_at,
                       std::deque<std::string> errors)
    : config(std::move(config_in)),
      sink(std::move(sink_in)),
      interfaces(std::move(lister), std::move(listed), listed_at) {
  state.errors = std::move(errors);
}

void push_node_error(NodeState& state, std::string line) {
  // Only a repeat of the latest line is skipped: A, A, B, A is stored as A, B, A.
  if (!state.errors.empty() && state.errors.back() == line) return;
  state.errors.push_back(std::move(line));
  while (state.errors.size() > kMaxNodeErrors) state.errors.pop_front();
}

void note_heard(NodeState& state, std::uint16_t port_address, NodeClock::time_point now) {
  // Halving lets old traffic fade: a count of 9 becomes 4. The cached least-heard entry is dropped
  // because its stored count may no longer match. A clock that went back also halves and restarts
  // the period.
  if (now < state.heard_halved_at || now - state.heard_halved_at >= kHeardHalvesEvery) {
    for (std::uint16_t& count : state.heard) count = static_cast<std::uint16_t>(count / 2);
    state.heard_halved_at = now;
    state.least_heard.reset();
  }
  std::uint16_t& count = state.heard[port_address % kPortAddressSpace];
  if (count < UINT16_MAX) ++count;
}

namespace {

bool is_configured(const NodeConfig& config, std::uint16_t port_address) {
  return std::find(config.port_addresses.begin(), config.port_addresses.end(), port_address) !=
         config.port_addresses.end();
}

std::uint16_t heard_count(const NodeState& state, std::uint16_t port_address) {
  return state.heard[port_address % kPortAddressSpace];
}

// "Clearly more often": half as much again, and a few frames besides.
bool outdoes(std::uint16_t newcomer, std::uint16_t incumbent) {
  // Against an incumbent at 10 the newcomer needs more than 10 + 5 + 2, so at least 18, besides
  // the fixed minimum. The margin keeps two equally busy universes from displacing each other in
  // turn.
  return newcomer >= kMinHeardToOutdo && newcomer > incumbent + incumbent / 2 + 2;
}

bool replace_longest_quiet_universe(NodeState& state, NodeClock::time_point now) {
  if (now < state.universes_full_until) return false;
  const auto quietest = std::min_element(state.last_frames.begin(), state.last_frames.end(),
                                         [](const auto& a, const auto& b) { return a.second.time < b.second.time; });
  if (quiet_for(quietest->second.time, now) < kUniverseQuietToReplace) {
    // Nothing can be quiet long enough before the quietest is.
    state.universes_full_until = quietest->second.time + kUniverseQuietToReplace;
    return false;
  }
  forget_universe(state, quietest->first);
  return true;
}

void look_up_least_heard(NodeState& state, const NodeConfig& config) {
  state.least_heard.reset();
  for (const auto& entry : state.last_frames) {
    const std::uint16_t port_address = entry.first;
    // Configured addresses are never picked here; if every entry is configured, least_heard stays
    // empty and nothing is displaced.
    if (is_configured(config, port_address)) continue;
    if (!state.least_heard || heard_count(state, port_address) < state.least_heard_count) {
      state.least_heard = port_address;
      state.least_heard_count = heard_count(state, port_address);
    }
  }
}

bool replace_least_heard_universe(NodeState& state, const NodeConfig& config, std::uint16_t port_address,
                                  NodeClock::time_point now) {
  const std::uint16_t newcomer = heard_count(state, port_address);
  if (newcomer < kMinHeardToOutdo) return false;
  const bool stale = !state.least_heard || !state.last_frames.contains(*state.least_heard) ||
                     heard_count(state, *state.least_heard) != state.least_heard_count;
  // The full scan runs at most once per millisecond, so many new addresses at once can't trigger
  // it for each frame. Between scans the old candidate is still used, with its live count checked
  // below.
  if (stale && now >= state.next_least_heard_lookup) {
    look_up_least_heard(state, config);
    state.next_least_heard_lookup = now + std::chrono::milliseconds(1);
  }
  if (!state.least_heard || !state.last_frames.contains(*state.least_heard) ||
      !outdoes(newcomer, heard_count(state, *state.least_heard))) {
    return false;
  }
  forget_universe(state, *state.least_heard);
  state.least_heard.reset();
  return true;
}

}  // namespace

bool make_room_for_universe(NodeState& state, const NodeConfig& config, std::uint16_t port_address,
                            NodeClock::time_point now) {
  if (state.last_frames.size() < kMaxPortAddresses) return true;
  // A configured address is let in even at the limit, so last_frames can grow past
  // kMaxPortAddresses.
  if (is_configured(config, port_address)) return true;
  return replace_longest_quiet_universe(state, now) || replace_least_heard_universe(state, config, port_address, now);
}

bool make_room_for_controller(NodeState& state, NodeClock::time_point now) {
  if (state.controllers.size() < kMaxControllers) return true;
  const auto quietest = std::min_element(state.controllers.begin(), state.controllers.end(), [](const auto& a, const auto& b) {
    return a.second.last_seen < b.second.last_seen;
  });
  if (quiet_for(quietest->second.last_seen, now) < kControllerQuietToReplace) return false;
  state.controllers.erase(quietest);
  return true;
}

void forget_quiet_peers(NodeState& state, NodeClock::time_point now) {
  std::vector<std::uint16_t> quiet;
  // Addresses are gathered first because forget_universe erases from the map this loop walks.
  for (const auto& [port_address, frame] : state.last_frames) {
    if (quiet_for(frame.time, now) > kForgetUniverseAfter) quiet.push_back(port_address);
  }
  for (const std::uint16_t port_address : quiet) forget_universe(state, port_address);
  std::erase_if(state.controllers,
                [&](const auto& entry) { return quiet_for(entry.second.last_seen, now) > kForgetControllerAfter; });
}

// Two limits apply: kMaxRepliesPerSecond over all sources within a sliding second, and one reply
// per source in each kReplyIntervalPerSource. A refusal records nothing for its source, so polling
// too early doesn't lengthen the wait.
bool PollReplyLimiter::allow(Ipv4 source, NodeClock::time_point now) {
  while (!recent_.empty() && (now < recent_.front() || now - recent_.front() >= std::chrono::seconds(1))) {
    recent_.pop_front();
  }
  if (recent_.size() >= kMaxRepliesPerSecond) return false;

  auto it = last_by_source_.find(source.value);
  if (it != last_by_source_.end() && now >= it->second && now - it->second < kReplyIntervalPerSource) return false;
  if (it == last_by_source_.end() && last_by_source_.size() >= kMaxReplySources) {
    // Entries past their interval no longer hold anything back, so they go first; if the map is
    // still full, the new source is refused.
    std::erase_if(last_by_source_, [&](const auto& entry) {
      return now < entry.second || now - entry.second >= kReplyIntervalPerSource;
    });
    if (last_by_source_.size() >= kMaxReplySources) return false;
  }
  last_by_source_[source.value] = now;
  recent_.push_back(now);
  return true;
}

}  // namespace lumvik
