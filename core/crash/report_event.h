#pragma once
// Sentry events as the program builds them: JSON objects in the service's event schema
// (keys in byte order as nlohmann::json keeps them), and the envelope that carries one.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/base/error.h"
#include "core/base/random_bytes.h"
#include "core/base/time_text.h"

namespace lumvik {

using ReportEvent = nlohmann::json;

// A new event id: a version 4 UUID as 32 lower-case hexadecimal digits; all zeros when
// the random source fails (the service then names one).
std::string new_event_id(const RandomSource& random = system_random);

// The calling thread's stack, oldest call first: {"instruction_addr", "function"?}. The
// innermost `skip` frames (this function's own callers in the reporting code) are left out.
nlohmann::json native_stack_frames(int skip = 0);

// The device, operating-system and runtime contexts the event does not have yet, and
// platform "native" in place of "other" (or none). No release, environment or SDK.
ReportEvent finish_report_event(ReportEvent event);

// A native crash: level fatal, one "panic" exception with the message and the calling
// thread's stack, a new id, the time, the tag kind "crash".
ReportEvent build_crash_event(std::string_view message, WallTime now);

// The envelope of one event: a header holding only its event_id, then the event item.
std::string sentry_envelope(const ReportEvent& event);

}  // namespace lumvik
