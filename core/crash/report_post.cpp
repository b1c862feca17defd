/*
 * Sends envelopes over HTTPS and reduces the outcome to success or one user-facing text. Both the
 * crash client's transport and the program's own reports end in the same post function. The client
 * hands over a ready envelope, while the program's own report is finished, scrubbed and wrapped
 * here first.
 */
#include "core/crash/report_post.h"

#include <nlohmann/json.hpp>

#include "core/crash/scrub.h"

namespace lumvik {

Result<void> post_envelope(const SentryDsn& dsn, const std::string& envelope, const HttpsSettings& https,
                           std::chrono::milliseconds timeout) {
  HttpsRequest request;
  request.url = dsn.envelope_url();
  request.method = "POST";
  request.headers = {"X-Sentry-Auth: " + sentry_auth_header(dsn, wall_clock_now()),
                     "Content-Type: application/x-sentry-envelope"};
  request.body = envelope;
  request.timeout = timeout;
  request.limit = 1024 * 1024;  // the answer is not looked at
  const auto answer = https_exchange(https, request);
  // Only a 2xx status is a delivered report: a redirect or a refusal is not.
  if (!answer || answer->status < 200 || answer->status > 299) return fail(kReportNotSentText);
  return {};
}

EnvelopeTransport https_envelope_transport(std::string ca_file) {
  // The settings are built once, when the transport is made, and each send reuses them with the
  // default timeout.
  return [https = program_https_settings(std::move(ca_file))](const SentryDsn& dsn, const std::string& envelope) {
    return post_envelope(dsn, envelope, https);
  };
}

Result<void> post_report_envelope(std::string_view dsn_text, ReportEvent event, const HttpsSettings& https,
                                  std::chrono::milliseconds timeout) {
  event = finish_report_event(std::move(event));
  LUMVIK_TRY(dsn, parse_sentry_dsn(dsn_text));
  // Scrubbing comes after finishing, so it works on the complete event, and before the envelope is
  // made, because the envelope fixes the payload's text and length.
  event = scrub_report_event(std::move(event));
  return post_envelope(dsn, sentry_envelope(event), https, timeout);
}

}  // namespace lumvik
