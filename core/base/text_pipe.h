#pragma once
// A long text handed from one thread to another in pieces, so that neither side ever holds
// it whole: the writer (the main loop, which must never wait) offers a piece when there is
// room; the reader (a worker) reads them in order as a stream, waiting for the next. Either
// side may stop early: the writer when the text grows past its bound, the reader when it
// has read enough to refuse it.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <streambuf>
#include <string>

namespace lumvik {

class TextPipe {
 public:
  explicit TextPipe(std::size_t max_waiting = 2) : max_waiting_(max_waiting) {}

  // Writer. Whether a piece may be offered now.
  bool has_room() const;
  // Queues a piece; false when the reader stopped or there is no room (nothing is queued).
  bool offer(std::string piece);
  // No more pieces; `too_long` when the writer stopped because the text passed its bound.
  void finish(bool too_long = false);

  // Reader. The next piece, waiting for it; an empty text at the end.
  std::string next();
  // The reader wants no more: the writer stops and what waits is dropped.
  void stop_reading();

  bool stopped() const;       // the reader stopped
  bool too_long() const;      // the writer stopped at its bound
  std::uint64_t bytes() const;  // how much was offered in all

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> waiting_;
  std::size_t max_waiting_;
  std::uint64_t bytes_ = 0;
  bool finished_ = false;
  bool too_long_ = false;
  bool stopped_ = false;
};

// The reader's side as a stream buffer, for readers that take a std::istream.
class TextPipeBuffer final : public std::streambuf {
 public:
  explicit TextPipeBuffer(TextPipe& pipe) : pipe_(pipe) {}

 protected:
  int_type underflow() override;

 private:
  TextPipe& pipe_;
  std::string piece_;
};

}  // namespace lumvik
