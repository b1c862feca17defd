#include "soundswitch-send/send/send_lock.h"

namespace lumvik {

std::unique_lock<std::mutex> take_send_lock() {
  static std::mutex lock;  // the process-wide send lock, created on first use
  return std::unique_lock<std::mutex>(lock);
}

}  // namespace lumvik
