/*
 * Keeps one process-wide hook in an atomic pointer and sends failures to it. run_catching_panic
 * runs a job, turns what escapes into text, reports it and hands the text back.
 */
#include "core/base/panic.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <exception>

namespace lumvik {
namespace {

std::atomic<PanicHook> installed{print_panic};

}  // namespace

void print_panic(std::string_view message) {
  char name[32] = "unnamed";
  ::pthread_getname_np(::pthread_self(), name, sizeof name);
  std::fprintf(stderr, "thread '%s' panicked: %.*s\n", name, static_cast<int>(message.size()), message.data());
}

PanicHook panic_hook() { return installed.load(); }
// Null puts print_panic back, so report_panic has a function to call.
void set_panic_hook(PanicHook hook) { installed.store(hook ? hook : print_panic); }

void report_panic(std::string_view message) { panic_hook()(message); }

std::string current_exception_text() {
  try {
    // Rethrows the exception being handled to learn its type; with none in flight this would end
    // the process.
    throw;
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "unknown failure";
  }
}

std::optional<std::string> run_catching_panic(const std::function<void()>& job) {
  try {
    job();
    return std::nullopt;
  } catch (...) {
    std::string text = current_exception_text();
    report_panic(text);
    return text;
  }
}

}  // namespace lumvik
