#pragma once
// A byte channel into one page: each message becomes a script call that hands the page
// the bytes in Base64. At most a few messages are in flight per page; a page that cannot
// keep up loses messages, never memory. Sending fails once the page is gone or reloaded.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/dmx/byte_channel.h"

namespace lumvik {

inline constexpr int kMaxChannelMessagesInFlight = 4;

// What other threads may know about one window's page.
struct PageState {
  std::atomic<std::uint64_t> generation{0};  // raised at every page load
  std::atomic<int> in_flight{0};             // channel messages not yet evaluated
  std::atomic<bool> gone{false};             // the window was destroyed
};

// Evaluates `script` in the page; must lower page->in_flight by one when it is done
// (or could not be delivered).
using PageScriptSender = std::function<void(std::string script, std::shared_ptr<PageState> page)>;

class PageChannel final : public ByteChannel {
 public:
  PageChannel(std::uint64_t id, std::shared_ptr<PageState> page, PageScriptSender sender);
  bool send(std::span<const std::uint8_t> bytes) override;

 private:
  std::uint64_t id_;
  std::shared_ptr<PageState> page_;
  std::uint64_t generation_;
  PageScriptSender sender_;
};

}  // namespace lumvik
