#include "core/artnet/node_shared.h"

namespace lumvik {

NodeShared::NodeShared(NodeConfig config_in, DmxSink sink_in, InterfaceCache::Lister lister,
                       std::vector<NetInterface> listed, NodeClock::time_point listed_at,
                       std::deque<std::string> errors)
    : config(std::move(config_in)),
      sink(std::move(sink_in)),
      interfaces(std::move(lister), std::move(listed), listed_at) {
  state.errors = std::move(errors);
}

void push_node_error(NodeState& state, std::string line) {
  if (!state.errors.empty() && state.errors.back() == line) return;
  state.errors.push_back(std::move(line));
  while (state.errors.size() > kMaxNodeErrors) state.errors.pop_front();
}

bool PollReplyLimiter::allow(Ipv4 source, NodeClock::time_point now) {
  while (!recent_.empty() && (now < recent_.front() || now - recent_.front() >= std::chrono::seconds(1))) {
    recent_.pop_front();
  }
  if (recent_.size() >= kMaxRepliesPerSecond) return false;

  auto it = last_by_source_.find(source.value);
  if (it != last_by_source_.end() && now >= it->second && now - it->second < kReplyIntervalPerSource) return false;
  if (it == last_by_source_.end() && last_by_source_.size() >= kMaxReplySources) {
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
