/*
 * Turns the running node's shared state into a plain snapshot, and that snapshot into JSON. The
 * atomic counters are read first without a lock; everything else is copied while the node lock is
 * held, so the JSON step works on a copy and needs no lock. Taking a snapshot also changes the
 * node: peers that have gone quiet are forgotten and old arrival times are trimmed. The lists are
 * cut to the entries heard most recently but come out in key order.
 */
#include "core/artnet/node_status.h"

#include <algorithm>
#include <set>
#include <nlohmann/json.hpp>

namespace lumvik {
namespace {

// The keys of the `limit` entries heard most recently (all of them when there are fewer).
template <typename Map, typename LastHeard>
std::set<typename Map::key_type> most_recent(const Map& entries, std::size_t limit, LastHeard last_heard) {
  // Each key is paired with its time so that the sort can work on a flat list and leave the map
  // untouched.
  std::vector<std::pair<NodeClock::time_point, typename Map::key_type>> order;
  order.reserve(entries.size());
  for (const auto& [key, entry] : entries) order.emplace_back(last_heard(entry), key);
  const std::size_t kept = std::min(limit, order.size());
  // Puts just the first `kept` pairs in order, newest first, and leaves the rest unsorted. With
  // 200 universes and a limit of 128, the 72 longest quiet fall behind the cut. Among equal times,
  // which entry makes the cut is unspecified.
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(),
                    [](const auto& a, const auto& b) { return a.first > b.first; });
  // A set, because callers walk their own map and ask whether each key was picked; the recency
  // order is not kept.
  std::set<typename Map::key_type> keys;
  for (std::size_t i = 0; i < kept; ++i) keys.insert(order[i].second);
  return keys;
}

}  // namespace

std::uint64_t ms_ago(NodeClock::time_point then, NodeClock::time_point now) {
  // The caller reads `now` before the node lock is taken, so an entry may carry a slightly later
  // time. Without this test a difference of -5 ms would wrap to a huge unsigned number.
  if (then > now) return 0;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - then).count());
}

NodeStatus node_status(const RunningNode& node, NodeClock::time_point now) {
  return node_status(*node.shared(), node.socket_names(), now);
}

NodeStatus node_status(NodeShared& shared, std::vector<std::string> sockets, NodeClock::time_point now) {
  NodeStatus status;
  status.sockets = std::move(sockets);
  // These atomics are read outside the node lock, so they may belong to a slightly earlier moment
  // than the statistics copied below.
  status.replies_sent = shared.replies_sent.load();
  for (std::size_t i = 0; i < kDropReasonCount; ++i) status.drops[i] = shared.drops[i].load(std::memory_order_relaxed);

  std::lock_guard lock(shared.mutex);
  // Must come before the lists are picked, so that entries past their forget time are neither
  // listed nor counted against the limits.
  forget_quiet_peers(shared.state, now);
  const NodeState& state = shared.state;
  status.running = !shared.stop.load(std::memory_order_relaxed);
  status.polls = state.polls;
  status.duplicate_frames = state.duplicate_frames;
  status.advertised_ip = state.advertised_ip;
  status.errors.assign(state.errors.begin(), state.errors.end());
  if (state.last_poll) status.last_poll_ms_ago = ms_ago(*state.last_poll, now);

  const auto listed_controllers = most_recent(state.controllers, kMaxControllersListed,
                                              [](const ControllerEntry& entry) { return entry.last_seen; });
  for (const auto& [ip, controller] : state.controllers) {
    if (!listed_controllers.contains(ip)) continue;
    status.controllers.push_back(
        {controller.name, controller.long_name, ip, controller.polling, ms_ago(controller.last_seen, now)});
  }
  const auto listed_universes = most_recent(state.universes, kMaxUniversesListed,
                                            [](const UniverseStats& stats) { return stats.last_seen; });
  // Goes through `shared.state` and not the const `state`, since trimming the arrivals modifies
  // the entry.
  for (auto& [port_address, stats] : shared.state.universes) {
    if (!listed_universes.contains(port_address)) continue;
    // Arrivals are stored oldest first, so trimming can stop at the first recent one. What is left
    // is the frame rate: arrivals 1200, 900 and 20 ms old lose the first and give an fps of 2.
    while (!stats.arrivals.empty() && stats.arrivals.front() < now - std::chrono::seconds(1)) {
      stats.arrivals.pop_front();
    }
    UniverseStatus universe;
    universe.port_address = port_address;
    // Splits the 15-bit port-address into 7 bits of net, 4 of sub-net and 4 of universe: 0x1234
    // gives net 0x12, sub-net 3 and universe 4.
    universe.net = static_cast<std::uint8_t>((port_address >> 8) & 0x7F);
    universe.sub_net = static_cast<std::uint8_t>((port_address >> 4) & 0x0F);
    universe.universe = static_cast<std::uint8_t>(port_address & 0x0F);
    universe.fps = static_cast<std::uint32_t>(stats.arrivals.size());
    universe.frames = stats.frames;
    universe.last_seen_ms_ago = ms_ago(stats.last_seen, now);
    universe.sequence_gaps = stats.sequence_gaps;
    for (const auto& sender : stats.senders) universe.senders.push_back(to_string(sender));
    universe.channels = stats.channels;
    universe.non_zero_channels = stats.non_zero_channels;
    status.universes.push_back(std::move(universe));
  }
  // A polling controller at the address this node advertises shares its IP. The check covers the
  // whole controller table, not just the listed entries, and the flag stays false when the node
  // binds its own address.
  if (shared.config.bind.mode == BindMode::shared && state.advertised_ip) {
    for (const auto& [ip, controller] : state.controllers) {
      if (controller.polling && ip == *state.advertised_ip) status.same_ip_as_controller = true;
    }
  }
  return status;
}

nlohmann::ordered_json to_json(const NodeStatus& status) {
  using nlohmann::ordered_json;
  ordered_json controllers = ordered_json::array();
  for (const auto& c : status.controllers) {
    controllers.push_back(ordered_json{{"name", c.name},
                                       {"longName", c.long_name},
                                       {"ip", to_string(c.ip)},
                                       {"polling", c.polling},
                                       {"lastSeenMsAgo", c.last_seen_ms_ago}});
  }
  ordered_json universes = ordered_json::array();
  for (const auto& u : status.universes) {
    universes.push_back(ordered_json{{"portAddress", u.port_address},
                                     {"net", u.net},
                                     {"subNet", u.sub_net},
                                     {"universe", u.universe},
                                     {"fps", u.fps},
                                     {"frames", u.frames},
                                     {"lastSeenMsAgo", u.last_seen_ms_ago},
                                     {"sequenceGaps", u.sequence_gaps},
                                     {"senders", u.senders},
                                     {"channels", u.channels},
                                     {"nonZeroChannels", u.non_zero_channels}});
  }
  // The keys keep the order in which they are first assigned, so moving a line here changes the
  // output order.
  ordered_json json;
  json["running"] = status.running;
  json["sockets"] = status.sockets;
  // A missing address or poll time is written as null, so the key is present either way.
  json["advertisedIp"] = status.advertised_ip ? ordered_json(to_string(*status.advertised_ip)) : ordered_json();
  json["polls"] = status.polls;
  json["lastPollMsAgo"] = status.last_poll_ms_ago ? ordered_json(*status.last_poll_ms_ago) : ordered_json();
  json["repliesSent"] = status.replies_sent;
  json["controllers"] = std::move(controllers);
  json["universes"] = std::move(universes);
  json["sameIpAsController"] = status.same_ip_as_controller;
  json["duplicateFrames"] = status.duplicate_frames;
  json["errors"] = status.errors;
  ordered_json drops = ordered_json::object();
  // `drops` is indexed by the numeric value of DropReason, so kDropReasonKeys must list its names
  // in that same order.
  for (std::size_t i = 0; i < kDropReasonCount; ++i) drops[std::string(kDropReasonKeys[i])] = status.drops[i];
  json["drops"] = std::move(drops);
  return json;
}

nlohmann::ordered_json to_json(const NodeConfig& config) {
  nlohmann::ordered_json bind;
  // The address is written for the "own" mode alone; in shared mode the key is left out.
  if (config.bind.mode == BindMode::shared) {
    bind["mode"] = "shared";
  } else {
    bind["mode"] = "own";
    bind["address"] = to_string(config.bind.address);
  }
  nlohmann::ordered_json json;
  json["shortName"] = config.short_name;
  json["portAddresses"] = config.port_addresses;
  json["bind"] = std::move(bind);
  json["replyBroadcast"] = config.reply_broadcast;
  json["styleVisual"] = config.style_visual;
  return json;
}

}  // namespace lumvik
