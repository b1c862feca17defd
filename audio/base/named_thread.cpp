/*
 * Starts a thread that names itself before running its body, and turns the system's refusal into
 * an empty result.
 */
#include "audio/base/named_thread.h"

#include <system_error>

#include "core/net/thread_name.h"

namespace lumvik {

std::optional<std::thread> start_named_thread(const std::string& name, std::function<void()> body) {
  try {
    return std::thread([name, body = std::move(body)] {
      set_current_thread_name(name);
      body();
    });
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

}  // namespace lumvik
