#pragma once
// Reports on the wire: an envelope POSTed to the service's envelope endpoint with the
// X-Sentry-Auth header, over the program's HTTPS client (certificates always checked,
// whatever the environment says).

#include <string>
#include <string_view>

#include "core/crash/crash_reporter.h"
#include "core/crash/report_event.h"
#include "core/https/https_client.h"

namespace lumvik {

inline constexpr const char* kReportNotSentText = "The report could not be sent. Check your connection and try again.";
inline constexpr std::chrono::seconds kReportPostTimeout{8};

// One envelope, 8 s at most; success only on a 2xx answer.
Result<void> post_envelope(const SentryDsn& dsn, const std::string& envelope, const HttpsSettings& https,
                           std::chrono::milliseconds timeout = kReportPostTimeout);

// The crash-report client's transport.
EnvelopeTransport https_envelope_transport(std::string ca_file);

// The program's own post of one report: finished, scrubbed, sent as its own envelope.
// Fails with "invalid Sentry address: {}" (nothing sent) or kReportNotSentText.
Result<void> post_report_envelope(std::string_view dsn_text, ReportEvent event, const HttpsSettings& https,
                                  std::chrono::milliseconds timeout = kReportPostTimeout);

}  // namespace lumvik
