#pragma once
// A byte channel into one page, and its policy: at most a few messages in flight per
// page, so that a page that cannot keep up loses messages, never memory; sending fails
// once the page is gone or reloaded. How a message reaches the page is the sender's job.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>

#include "core/dmx/byte_channel.h"

namespace lumvik {

inline constexpr int kMaxChannelMessagesInFlight = 4;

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
  std::atomic<int> in_flight{0};             // channel messages not yet evaluated
  std::atomic<bool> gone{false};             // the window was destroyed
  OpenedChannels opened;
};

// Hands one message to the page; the bytes are valid only during the call. Must lower
// page->in_flight by one once the page has it (or it could not be delivered).
using PageMessageSender = std::function<void(std::span<const std::uint8_t> message, std::shared_ptr<PageState> page)>;

class PageChannel final : public ByteChannel {
 public:
  PageChannel(std::shared_ptr<PageState> page, PageMessageSender sender);
  bool send(std::span<const std::uint8_t> bytes) override;

 private:
  std::shared_ptr<PageState> page_;
  std::uint64_t generation_;
  PageMessageSender sender_;
};

}  // namespace lumvik
