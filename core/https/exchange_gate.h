#pragma once
// The gate every HTTPS exchange passes: at the program's end it closes, so that no thread
// is left inside TLS while the process tears its libraries down (a crash there would be
// taken for the program's own on the next start).

#include <chrono>

namespace lumvik {

// One exchange under way; it holds the gate open until it ends.
class ExchangeTicket {
 public:
  ExchangeTicket() = default;
  ExchangeTicket(ExchangeTicket&& other) noexcept : held_(other.held_) { other.held_ = false; }
  ExchangeTicket& operator=(ExchangeTicket&&) = delete;
  ~ExchangeTicket();
  explicit operator bool() const { return held_; }

 private:
  friend ExchangeTicket enter_https_exchange();
  bool held_ = false;
};

// A ticket for a new exchange, or an empty one once the gate has closed.
ExchangeTicket enter_https_exchange();

// Whether the gate has closed: an exchange under way stops at its next chance.
bool https_exchanges_closing();

// How many exchanges are under way now.
int https_exchanges_under_way();

// Closes the gate for good (later exchanges fail at once), asks those under way to stop
// and waits for them at most `bound`. True when none is left.
bool close_https_exchanges(std::chrono::milliseconds bound);

}  // namespace lumvik
