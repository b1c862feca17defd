#pragma once
// The crash-report service's address in the Sentry form
// "https://<public key>@<host>[:port]/[path/]<project id>", and what the protocol makes of
// it: the envelope endpoint and the X-Sentry-Auth header.

#include <string>
#include <string_view>

#include "core/base/error.h"
#include "core/base/time_text.h"

namespace lumvik {

struct SentryDsn {
  std::string scheme;      // "https"
  std::string public_key;
  std::string host;        // with ":port" when the address gives one
  std::string path;        // the part before the project id, "" or "/prefix"
  std::string project_id;  // decimal digits

  // scheme://host/path/api/<project id>/envelope/
  std::string envelope_url() const;
};

// Fails with "invalid Sentry address: {}" and the reason.
Result<SentryDsn> parse_sentry_dsn(std::string_view text);

// "Sentry sentry_key=..., sentry_version=7, sentry_timestamp=<seconds.fraction>, sentry_client=lumvik"
std::string sentry_auth_header(const SentryDsn& dsn, WallTime now);

}  // namespace lumvik
