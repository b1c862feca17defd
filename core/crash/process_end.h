#pragma once
// The program's last step after its event loop. A thread still inside an outside exchange
// (an analytics post, a crash report past its shutdown time, a download) could crash in the
// TLS library's teardown and leave a false crash report for the next start. So the
// exchanges are closed and waited for, at most a bound; past it the process leaves quietly:
// the crash hook disarmed, the standard streams flushed, no teardown.

#include <chrono>

namespace lumvik {

inline constexpr std::chrono::milliseconds kExchangesEndBound{2000};

// Returns `status` for main to return once no exchange is under way; otherwise never
// returns (the process ends with `status` at once).
int end_process(int status, std::chrono::milliseconds bound = kExchangesEndBound);

}  // namespace lumvik
