/*
 * Turns FFmpeg's integer results into failures with readable text, and lowers its logging once.
 */
#include "audio/base/ffmpeg_text.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <mutex>

namespace lumvik {

std::string ffmpeg_error_text(const char* call, int code) {
  char message[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, message, sizeof message);
  return std::string(call) + ": " + message;
}

void quiet_ffmpeg_logs() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

Result<void> ffmpeg_check(int code, const char* call) {
  // Positive results pass too, as FFmpeg uses them for counts and the like; negative ones are its
  // errors.
  if (code >= 0) return {};
  return fail(ffmpeg_error_text(call, code));
}

}  // namespace lumvik
