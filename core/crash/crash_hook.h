#pragma once
// The crash hook: what happens when the program fails beyond repair. A panic (an
// exception escaping a task, a worker or a detached thread) and std::terminate go through
// capture_crash: sent at once through an enabled crash-report client, else stored as
// crash-report.json (the first crash of a process only). A fatal signal (SIGSEGV and its
// kind) stores crash-report.json with async-signal-safe work alone, whatever the consent.

#include <filesystem>
#include <string>
#include <string_view>

namespace lumvik {

// Once per process: keeps {path of crash-report.json, program version} (a second call's
// values are dropped) and installs the hook in front of the panic hook, the terminate
// handler and the fatal signals. Calls after the first change nothing.
void install_crash_hook(const std::filesystem::path& crash_report_path, std::string version);

// The hook's installation alone (no path known yet: a crash is then only sent or printed).
void ensure_crash_hook_installed();

// The hook's body, on the failing thread; takes no lock of the program's state. Ends with
// the previous panic hook (which prints the failure).
void capture_crash(std::string_view message);

}  // namespace lumvik
