/*
 * Handles one received datagram from start to finish. handle_datagram parses it, counts a drop on
 * failure, and otherwise hands it to the poll, poll-reply or DMX handler. These may run on several
 * receive threads at once, so they touch NodeState only under node.mutex, while sending replies
 * and calling the sink happen after it is released.
 */
#include "core/artnet/node_handler.h"

#include <algorithm>
#include <variant>

#include "core/artnet/artnet_packet.h"
#include "core/artnet/poll_reply.h"

namespace lumvik {
namespace {

void handle_poll(NodeShared& node, ReplySender& replies, const Endpoint& source) {
  const auto now = node.now();
  const auto interfaces = node.interfaces.get(now);
  const PollAddressing addressing = choose_poll_addressing(node.config, interfaces, source.address);

  bool any_dmx = false;
  bool reply_allowed = false;
  {
    std::lock_guard lock(node.mutex);
    NodeState& state = node.state;
    ++state.polls;
    state.last_poll = now;
    state.advertised_ip = addressing.advertised;
    auto controller = state.controllers.find(source.address);
    // When the table is full and nobody can be replaced, the poller stays unlisted but can still
    // be answered.
    if (controller == state.controllers.end() && make_room_for_controller(state, now)) {
      controller = state.controllers.emplace(source.address, ControllerEntry{}).first;
    }
    if (controller != state.controllers.end()) {
      controller->second.polling = true;
      controller->second.last_seen = now;
    }
    any_dmx = !state.universes.empty();
    // Asked last, after the poll is counted and the controller noted, so a refused reply still
    // leaves both up to date.
    reply_allowed = state.reply_limiter.allow(source.address, now);
  }
  if (!reply_allowed) return;

  if (auto refusal = check_reply_port_addresses(node.config.port_addresses)) {
    std::lock_guard lock(node.mutex);
    push_node_error(node.state, "poll reply: " + *refusal);
    return;
  }
  const PollReply reply = build_poll_reply(
      node.config, PollReplyFacts{addressing.advertised, addressing.mac, any_dmx, node.replies_sent.load()});
  for (const Endpoint& to : poll_reply_destinations(source, addressing.facing, node.config.reply_broadcast)) {
    // Counts each successful send, so one poll answered to two destinations adds 2.
    if (replies.send_to(to, reply)) node.replies_sent.fetch_add(1);
  }
}

void handle_poll_reply(NodeShared& node, const ArtPollReplyIn& reply) {
  std::optional<Ipv4> advertised;
  {
    std::lock_guard lock(node.mutex);
    advertised = node.state.advertised_ip;
  }
  const auto now = node.now();
  const auto interfaces = node.interfaces.get(now);
  const bool own_address =
      (advertised && reply.ip == *advertised) || reply.ip == kLoopbackAddress ||
      std::any_of(interfaces.begin(), interfaces.end(), [&](const NetInterface& itf) { return itf.address == reply.ip; });
  // Name and address must both match: another node may use the same short name, and another
  // program on this machine may answer from the same address.
  if (reply.short_name == node.config.short_name && own_address) return;  // our own reply, heard back

  std::lock_guard lock(node.mutex);
  auto controller = node.state.controllers.find(reply.ip);
  if (controller == node.state.controllers.end()) {
    if (!make_room_for_controller(node.state, now)) return;
    controller = node.state.controllers.emplace(reply.ip, ControllerEntry{}).first;
  }
  controller->second.name = reply.short_name;
  controller->second.long_name = reply.long_name;
  controller->second.last_seen = now;
}

bool same_bytes(const std::vector<std::uint8_t>& stored, std::span<const std::uint8_t> data) {
  return stored.size() == data.size() && std::equal(data.begin(), data.end(), stored.begin());
}

void handle_dmx(NodeShared& node, const ArtDmx& dmx, const Endpoint& source) {
  const auto now = node.now();
  {
    std::lock_guard lock(node.mutex);
    NodeState& state = node.state;
    // Counted before the room check, so a refused universe still builds up the count that may
    // later win it a place.
    note_heard(state, dmx.port_address, now);
    auto last = state.last_frames.find(dmx.port_address);
    if (last == state.last_frames.end()) {
      if (!make_room_for_universe(state, node.config, dmx.port_address, now)) {  // bounded: see kMaxPortAddresses
        count_drop(node, DropReason::too_many_universes);
        return;
      }
      // The empty data can't equal a frame of at least one byte, so the first frame is never taken
      // for a repeat.
      last = state.last_frames.emplace(dmx.port_address, LastFrame{now - std::chrono::milliseconds(16), {}}).first;
    }
    LastFrame& frame = last->second;
    // now is taken before the lock, so another thread may have stored a later time; that counts as
    // recent too. Repeats leave frame.time alone, so an unchanged look passes again once
    // kRepeatWindow has gone by.
    const bool recent = now < frame.time || now - frame.time < kRepeatWindow;
    if (recent && same_bytes(frame.data, dmx.data)) {
      ++state.duplicate_frames;
      return;
    }
    frame.time = now;
    frame.data.assign(dmx.data.begin(), dmx.data.end());

    UniverseStats& stats = state.universes.try_emplace(dmx.port_address).first->second;
    if (dmx.sequence != 0) {
      auto known = std::find_if(stats.sequences.begin(), stats.sequences.end(),
                                [&](const auto& entry) { return entry.first == source; });
      if (known != stats.sequences.end()) {
        // Sequences run from 1 to 255 and then back to 1, with 0 meaning unused. After 7, a 9
        // counts one gap whatever the number missed, and 10 is expected next.
        const std::uint8_t expected = known->second == 255 ? 1 : static_cast<std::uint8_t>(known->second + 1);
        if (dmx.sequence != expected) ++stats.sequence_gaps;
        known->second = dmx.sequence;
      } else if (stats.sequences.size() < kMaxSequenceSendersPerUniverse) {
        stats.sequences.emplace_back(source, dmx.sequence);
      }
    }
    ++stats.frames;
    stats.arrivals.push_back(now);
    while (stats.arrivals.size() > kMaxArrivals) stats.arrivals.pop_front();
    stats.last_seen = now;
    if (stats.senders.size() < kMaxSendersListed &&
        std::find(stats.senders.begin(), stats.senders.end(), source) == stats.senders.end()) {
      stats.senders.push_back(source);
    }
    stats.channels = dmx.data.size();
    stats.non_zero_channels =
        static_cast<std::uint64_t>(std::count_if(dmx.data.begin(), dmx.data.end(), [](std::uint8_t v) { return v != 0; }));
  }

  // Runs outside the lock, so a slow sink doesn't block the other thread's state updates. The data
  // still points into the receive buffer, which the next datagram overwrites, so it is valid only
  // during this call.
  if (node.sink) node.sink(dmx.port_address, dmx.data);
}

}  // namespace

void handle_datagram(NodeShared& node, ReplySender& replies, std::span<const std::uint8_t> datagram,
                     const Endpoint& source) {
  const auto packet = parse_artnet_packet(datagram);
  if (!packet) {
    count_drop(node, packet.error());
    return;
  }
  if (std::holds_alternative<ArtPoll>(*packet)) {
    handle_poll(node, replies, source);
  } else if (const auto* reply = std::get_if<ArtPollReplyIn>(&*packet)) {
    handle_poll_reply(node, *reply);
  } else if (const auto* dmx = std::get_if<ArtDmx>(&*packet)) {
    handle_dmx(node, *dmx, source);
  }
}

}  // namespace lumvik
