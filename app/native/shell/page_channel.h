#pragma once
// A byte channel into one page, and its policy: a few messages on their way at a time; past
// that, the messages sent meanwhile wait merged into one, which goes once the page has run
// one of those before. So a page that is busy for a frame still gets each message as soon as
// it is free, without waiting for a round trip; a page that cannot keep up gets fewer
// messages, each with the newest state, and never makes memory grow. Sending fails once the
// page is gone or reloaded. How a message reaches the page is the sender's job.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <vector>

#include "core/dmx/byte_channel.h"

namespace lumvik {

// The channel ids a page said it opened. A page numbers its channels from 1 again at every
// load and opens one or two, so a few hundred ids are room enough; past that none is added.
class OpenedChannels {
 public:
  static constexpr std::size_t kMaxIds = 256;
  void add(std::uint64_t id);
  bool has(std::uint64_t id) const;

 private:
  mutable std::mutex mutex_;  // guards ids_ only
  std::set<std::uint64_t> ids_;
};

// What other threads may know about one window's page.
struct PageState {
  std::atomic<std::uint64_t> generation{0};  // raised at every page load
  std::atomic<bool> gone{false};             // the window was destroyed
  OpenedChannels opened;
};

// Combines a message still waiting with a newer one into the one message the page gets instead.
using MessageMerger =
    std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t> older, std::span<const std::uint8_t> newer)>;

// Hands one message to the page; the bytes are valid only during the call. Must call
// `delivered` once, from any thread, when the page has run the message (or it could not be
// delivered).
using PageMessageSender = std::function<void(std::span<const std::uint8_t> message, std::function<void()> delivered)>;

class PageChannel final : public ByteChannel {
 public:
  // The DMX pump sends every 16 ms: sixteen on their way cover a page frame of a quarter second.
  static constexpr std::size_t kMostOnTheirWay = 16;

  PageChannel(std::shared_ptr<PageState> page, MessageMerger merge, PageMessageSender sender,
              std::size_t most_on_their_way = kMostOnTheirWay);
  bool send(std::span<const std::uint8_t> bytes) override;

 private:
  struct Queue;
  std::shared_ptr<Queue> queue_;  // shared with the message on its way, which may outlive the channel
};

}  // namespace lumvik
