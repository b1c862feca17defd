#pragma once
// The fatal-signal side of the crash hook. Everything a report needs is prepared when the
// handlers are installed; the handler itself only formats numbers into a fixed buffer and
// calls open, write, close and rename, then lets the signal take its default course.

#include <atomic>
#include <filesystem>
#include <string>

namespace lumvik {

// The process's one crash-stored flag: the pending report is written at most once.
std::atomic<bool>& crash_stored_flag();

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP and SIGABRT (with an
// alternate stack for the calling thread), writing to `path` through its "json.tmp" sibling renamed
// into place. An empty path installs nothing. The event text around the stack is built
// here: contexts (`contexts_json`), the event id and the release.
void install_fatal_signal_report(const std::filesystem::path& path, const std::string& contexts_json,
                                 const std::string& event_id, const std::string& release);

// SIGABRT back to its default: an abort that follows a crash already captured.
void release_abort_signal();

// Every handled signal back to its default and nothing more stored: for a process that
// leaves on purpose without its usual teardown.
void disarm_fatal_signal_report();

}  // namespace lumvik
