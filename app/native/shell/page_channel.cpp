#include "app/native/shell/page_channel.h"

namespace lumvik {

void OpenedChannels::add(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  if (ids_.size() < kMaxIds) ids_.insert(id);
}

bool OpenedChannels::has(std::uint64_t id) const {
  std::lock_guard lock(mutex_);
  return ids_.contains(id);
}

PageChannel::PageChannel(std::shared_ptr<PageState> page, PageMessageSender sender)
    : page_(std::move(page)), generation_(page_->generation.load()), sender_(std::move(sender)) {}

bool PageChannel::send(std::span<const std::uint8_t> bytes) {
  if (page_->gone.load() || page_->generation.load() != generation_) return false;
  // Reserve a slot first so that concurrent senders never exceed the limit.
  if (page_->in_flight.fetch_add(1) >= kMaxChannelMessagesInFlight) {
    page_->in_flight.fetch_sub(1);
    return true;  // dropped: the page is behind
  }
  sender_(bytes, page_);
  return true;
}

}  // namespace lumvik
