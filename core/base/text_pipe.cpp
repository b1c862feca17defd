/*
 * A bounded queue between two threads, guarded by one mutex. offer refuses when the queue is full
 * and does not wait for room, while next sleeps until there is a piece, a finish or a stop.
 * TextPipeBuffer calls next whenever its current piece is used up.
 */
#include "core/base/text_pipe.h"

namespace lumvik {

bool TextPipe::has_room() const {
  std::lock_guard lock(mutex_);
  return !stopped_ && waiting_.size() < max_waiting_;
}

bool TextPipe::offer(std::string piece) {
  {
    std::lock_guard lock(mutex_);
    if (stopped_ || finished_ || waiting_.size() >= max_waiting_) return false;
    bytes_ += piece.size();
    // An empty piece is accepted but not queued, since next returns an empty text to mark the end.
    if (!piece.empty()) waiting_.push_back(std::move(piece));
  }
  changed_.notify_all();
  return true;
}

void TextPipe::finish(bool too_long) {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    too_long_ = too_long_ || too_long;
  }
  changed_.notify_all();
}

std::string TextPipe::next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !waiting_.empty() || finished_ || stopped_; });
  // After finish the queued pieces are still handed out before the end shows; after a stop the end
  // comes at once.
  if (stopped_ || waiting_.empty()) return {};
  std::string piece = std::move(waiting_.front());
  waiting_.pop_front();
  return piece;
}

void TextPipe::stop_reading() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
}

bool TextPipe::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

bool TextPipe::too_long() const {
  std::lock_guard lock(mutex_);
  return too_long_;
}

std::uint64_t TextPipe::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

TextPipeBuffer::int_type TextPipeBuffer::underflow() {
  if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
  // The get area points into piece_, so the member has to hold the text until the next refill.
  piece_ = pipe_.next();
  if (piece_.empty()) return traits_type::eof();
  setg(piece_.data(), piece_.data(), piece_.data() + piece_.size());
  return traits_type::to_int_type(*gptr());
}

}  // namespace lumvik
