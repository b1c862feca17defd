#pragma once
// A lock-free single-producer single-consumer ring of fixed capacity: samples and stamps
// between an audio callback and a worker thread. The callback side never locks, allocates
// or waits; each side publishes its index with release and reads the other's with acquire.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace lumvik {

template <typename T>
class SpscRing {
 public:
  explicit SpscRing(std::size_t capacity) : slots_(capacity + 1) {}

  std::size_t capacity() const { return slots_.size() - 1; }

  // Producer side.
  std::size_t free_slots() const {
    const std::size_t write = write_.load(std::memory_order_relaxed);
    const std::size_t read = read_.load(std::memory_order_acquire);
    return capacity() - used(write, read);
  }
  // Writes as many items as fit (wrapping at the end); returns how many.
  std::size_t push(std::span<const T> items) {
    const std::size_t write = write_.load(std::memory_order_relaxed);
    const std::size_t count = std::min(items.size(), capacity() - used(write, read_.load(std::memory_order_acquire)));
    const std::size_t first = std::min(count, slots_.size() - write);
    std::copy_n(items.begin(), first, slots_.begin() + static_cast<std::ptrdiff_t>(write));
    std::copy_n(items.begin() + static_cast<std::ptrdiff_t>(first), count - first, slots_.begin());
    write_.store((write + count) % slots_.size(), std::memory_order_release);
    return count;
  }
  bool push_one(const T& item) { return push(std::span<const T>(&item, 1)) == 1; }

  // Consumer side.
  std::size_t readable() const {
    return used(write_.load(std::memory_order_acquire), read_.load(std::memory_order_relaxed));
  }
  // Takes up to out.size() items; returns how many.
  std::size_t pop(std::span<T> out) {
    const std::size_t read = read_.load(std::memory_order_relaxed);
    const std::size_t count = std::min(out.size(), used(write_.load(std::memory_order_acquire), read));
    const std::size_t first = std::min(count, slots_.size() - read);
    std::copy_n(slots_.begin() + static_cast<std::ptrdiff_t>(read), first, out.begin());
    std::copy_n(slots_.begin(), count - first, out.begin() + static_cast<std::ptrdiff_t>(first));
    read_.store((read + count) % slots_.size(), std::memory_order_release);
    return count;
  }
  // The oldest item without taking it; false when empty.
  bool peek(T& out) const {
    const std::size_t read = read_.load(std::memory_order_relaxed);
    if (used(write_.load(std::memory_order_acquire), read) == 0) return false;
    out = slots_[read];
    return true;
  }
  // Drops up to count items; returns how many.
  std::size_t discard(std::size_t count) {
    const std::size_t read = read_.load(std::memory_order_relaxed);
    count = std::min(count, used(write_.load(std::memory_order_acquire), read));
    read_.store((read + count) % slots_.size(), std::memory_order_release);
    return count;
  }

 private:
  std::size_t used(std::size_t write, std::size_t read) const {
    return write >= read ? write - read : write + slots_.size() - read;
  }

  std::vector<T> slots_;
  alignas(64) std::atomic<std::size_t> write_{0};
  alignas(64) std::atomic<std::size_t> read_{0};
};

// The two ends are handed to different threads; each holds the ring alive.
template <typename T>
using RingEnd = std::shared_ptr<SpscRing<T>>;

}  // namespace lumvik
