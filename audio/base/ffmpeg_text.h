#pragma once
// FFmpeg failures as texts: "{call}: {FFmpeg's message}". Never shown to the user.

#include "core/base/error.h"

namespace lumvik {

std::string ffmpeg_error_text(const char* call, int code);

// FFmpeg's own log lines off but for fatal ones (once per process): its failures reach
// us as values, and the music side never shows them.
void quiet_ffmpeg_logs();

// Nothing when `code` is not negative, else the failure of `call`.
Result<void> ffmpeg_check(int code, const char* call);

}  // namespace lumvik
