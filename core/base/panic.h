#pragma once
// Panics: a thread failing with an error nobody can handle (an exception escaping a pool
// job, the request worker or a detached thread). The failure goes to one process-wide
// hook, which crash reporting replaces; the thread's work then ends, the process goes on.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumvik {

using PanicHook = void (*)(std::string_view message);

// The hook in force; the default prints "thread '<name>' panicked: <message>" to stderr.
PanicHook panic_hook();
void set_panic_hook(PanicHook hook);
void print_panic(std::string_view message);

// Hands the failure to the hook.
void report_panic(std::string_view message);

// The text of the exception being handled ("unknown failure" for one that is no
// std::exception); call only inside a catch block.
std::string current_exception_text();

// Runs the job; an exception escaping it is reported as a panic and its text returned.
std::optional<std::string> run_catching_panic(const std::function<void()>& job);

}  // namespace lumvik
