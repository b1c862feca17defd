/*
 * Counts the exchanges under way behind one mutex and refuses new ones once closing is set. A
 * ticket that was granted lowers the count when it is destroyed, which wakes the closing thread
 * waiting for zero.
 */
#include "core/https/exchange_gate.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace lumvik {
namespace {

struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  int under_way = 0;
  std::atomic<bool> closing{false};
};

// Never destroyed: exchanges may still end while the process's statics go.
Gate& gate() {
  static Gate* const shared = new Gate;
  return *shared;
}

}  // namespace

ExchangeTicket::~ExchangeTicket() {
  if (!held_) return;
  Gate& shared = gate();
  std::lock_guard lock(shared.mutex);
  shared.under_way -= 1;
  shared.changed.notify_all();
}

ExchangeTicket enter_https_exchange() {
  Gate& shared = gate();
  ExchangeTicket ticket;
  std::lock_guard lock(shared.mutex);
  // Read under the mutex that closing is set under, so the count cannot rise once the closing
  // thread has begun to wait.
  if (shared.closing.load()) return ticket;
  shared.under_way += 1;
  ticket.held_ = true;
  return ticket;
}

bool https_exchanges_closing() { return gate().closing.load(std::memory_order_relaxed); }

int https_exchanges_under_way() {
  Gate& shared = gate();
  std::lock_guard lock(shared.mutex);
  return shared.under_way;
}

bool close_https_exchanges(std::chrono::milliseconds bound) {
  Gate& shared = gate();
  std::unique_lock lock(shared.mutex);
  shared.closing.store(true);
  // The wait releases the mutex, which lets ending tickets lower the count.
  return shared.changed.wait_for(lock, bound, [&] { return shared.under_way == 0; });
}

}  // namespace lumvik
