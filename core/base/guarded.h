#pragma once
// A value that is only ever reached with its own lock held: the member form of the
// managed states ("each member behind its own lock").

#include <mutex>
#include <utility>

namespace lumvik {

template <typename T>
class Guarded {
 public:
  // The value and the held lock, for as long as the Access lives.
  class Access {
   public:
    T& operator*() { return value_; }
    T* operator->() { return &value_; }

   private:
    friend class Guarded;
    Access(std::mutex& mutex, T& value) : lock_(mutex), value_(value) {}
    std::unique_lock<std::mutex> lock_;
    T& value_;
  };

  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  [[nodiscard]] Access lock() { return Access(mutex_, value_); }

  // Runs fn(value) under the lock and returns what it returns.
  template <typename Fn>
  decltype(auto) with(Fn&& fn) {
    std::lock_guard lock(mutex_);
    return std::forward<Fn>(fn)(value_);
  }

 private:
  std::mutex mutex_;
  T value_{};
};

}  // namespace lumvik
