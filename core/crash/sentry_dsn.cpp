/*
 * Splits a service address into its parts and builds the envelope endpoint and the authentication
 * header from them. Parsing goes from left to right, scheme, authority, then path, and the first
 * part that does not fit ends it with its reason. A caller gets either a fully filled address or
 * an error, so the two builders check nothing again.
 */
#include "core/crash/sentry_dsn.h"

#include <algorithm>
#include <cstdio>

namespace lumvik {
namespace {

std::unexpected<Error> invalid(std::string_view reason) {
  return fail("invalid Sentry address: " + std::string(reason));
}

bool all_digits(std::string_view text) {
  // all_of is true for an empty range, so emptiness is refused separately.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Result<SentryDsn> parse_sentry_dsn(std::string_view text) {
  SentryDsn dsn;
  const std::size_t scheme_end = text.find("://");
  if (scheme_end == std::string_view::npos) return invalid("relative URL without a base");
  dsn.scheme = std::string(text.substr(0, scheme_end));
  if (dsn.scheme != "https" && dsn.scheme != "http") return invalid("unsupported scheme " + dsn.scheme);
  std::string_view rest = text.substr(scheme_end + 3);
  const std::size_t path_start = rest.find('/');
  // Without a slash path_start is npos, and substr then takes the whole rest as the authority.
  const std::string_view authority = rest.substr(0, path_start);
  const std::string_view path = path_start == std::string_view::npos ? std::string_view() : rest.substr(path_start);
  if (path.find_first_of("?#") != std::string_view::npos) return invalid("unexpected query or fragment");

  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return invalid("missing public key");
  std::string_view user = authority.substr(0, at);
  // Only the part before a colon is the public key; a second credential after it is accepted but
  // not kept.
  if (const std::size_t colon = user.find(':'); colon != std::string_view::npos) user = user.substr(0, colon);
  if (user.empty()) return invalid("missing public key");
  dsn.public_key = std::string(user);
  dsn.host = std::string(authority.substr(at + 1));
  if (dsn.host.empty() || dsn.host.front() == ':') return invalid("empty host");
  if (dsn.host.find_first_of(" /\\@") != std::string::npos) return invalid("invalid host");

  std::string_view trimmed = path;
  while (trimmed.ends_with('/')) trimmed.remove_suffix(1);
  const std::size_t last = trimmed.rfind('/');
  if (last == std::string_view::npos) return invalid("missing project id");
  const std::string_view project = trimmed.substr(last + 1);
  if (!all_digits(project)) return invalid("invalid project id");
  dsn.project_id = std::string(project);
  dsn.path = std::string(trimmed.substr(0, last));
  return dsn;
}

std::string SentryDsn::envelope_url() const {
  return scheme + "://" + host + path + "/api/" + project_id + "/envelope/";
}

std::string sentry_auth_header(const SentryDsn& dsn, WallTime now) {
  const UnixTime time = unix_time(now);
  char stamp[48];
  // Nanoseconds are cut to microseconds and padded to six digits: 5000000 ns gives "005000".
  // Without the padding the fraction would read as .5000, half a second.
  std::snprintf(stamp, sizeof stamp, "%lld.%06ld", time.seconds, time.nanoseconds / 1000);
  return "Sentry sentry_key=" + dsn.public_key + ", sentry_version=7, sentry_timestamp=" + stamp +
         ", sentry_client=lumvik";
}

}  // namespace lumvik
