#pragma once
// Starting the music side's named threads. The capture takes the starter as a parameter so
// a test can refuse one thread and see what the capture does then.

#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace lumvik {

// Starts `body` on a new thread named `name` (cut to the system's length); nothing when the
// system refuses a thread.
using ThreadStarter = std::function<std::optional<std::thread>(const std::string& name, std::function<void()> body)>;

std::optional<std::thread> start_named_thread(const std::string& name, std::function<void()> body);

}  // namespace lumvik
