/*
 * Sends byte messages to one page load, limiting how many are on their way and merging the rest
 * into one. Each delivery either frees its place or passes it to the waiting message, so something
 * waits only while all places are taken.
 */
#include "app/native/shell/page_channel.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace lumvik {

void OpenedChannels::add(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  if (ids_.size() < kMaxIds) ids_.insert(id);
}

bool OpenedChannels::has(std::uint64_t id) const {
  std::lock_guard lock(mutex_);
  return ids_.contains(id);
}

struct PageChannel::Queue : std::enable_shared_from_this<Queue> {
  std::shared_ptr<PageState> page;
  std::uint64_t generation = 0;
  MessageMerger merge;
  PageMessageSender sender;
  std::size_t most_on_their_way = 1;
  std::mutex mutex;  // guards the two below
  std::size_t on_their_way = 0;
  std::optional<std::vector<std::uint8_t>> waiting;

  bool page_alive() const { return !page->gone.load() && page->generation.load() == generation; }

  // Sends `message` with, as its delivery, sending whatever waits by then.
  void dispatch(std::span<const std::uint8_t> message) {
    // The callback owns the queue, so a late delivery is valid after the channel is destroyed.
    sender(message, [self = shared_from_this()] { self->delivered(); });
  }

  void delivered() {
    std::vector<std::uint8_t> next;
    {
      std::lock_guard lock(mutex);
      if (!waiting || !page_alive()) {
        --on_their_way;
        waiting.reset();
        return;
      }
      next = std::move(*waiting);
      waiting.reset();
    }
    // The count stays unchanged, because this message takes over the delivered one's place.
    dispatch(next);
  }
};

PageChannel::PageChannel(std::shared_ptr<PageState> page, MessageMerger merge, PageMessageSender sender,
                         std::size_t most_on_their_way)
    : queue_(std::make_shared<Queue>()) {
  queue_->most_on_their_way = std::max<std::size_t>(most_on_their_way, 1);
  // Read before the pointer is moved away; a later reload makes the numbers differ and ends this
  // channel.
  queue_->generation = page->generation.load();
  queue_->page = std::move(page);
  queue_->merge = std::move(merge);
  queue_->sender = std::move(sender);
}

bool PageChannel::send(std::span<const std::uint8_t> bytes) {
  if (!queue_->page_alive()) return false;
  {
    std::lock_guard lock(queue_->mutex);
    if (queue_->on_their_way >= queue_->most_on_their_way) {
      queue_->waiting = queue_->waiting ? queue_->merge(*queue_->waiting, bytes)
                                        : std::vector<std::uint8_t>(bytes.begin(), bytes.end());
      return true;
    }
    ++queue_->on_their_way;
  }
  // Sent without the mutex, since the sender may call delivered at once, which locks it.
  queue_->dispatch(bytes);
  return true;
}

}  // namespace lumvik
