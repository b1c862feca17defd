#pragma once
// One HTTPS exchange, set up the one way the program speaks to every outside service:
// https only, the server's certificate verified, redirects never followed, bounded in
// time (connection, total, and the wait for the next piece of an answer) and in size.
// Built on libcurl; each call makes its own handle, so calls may run on any thread at once.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumvik {

struct HttpsSettings {
  std::string user_agent;  // "lumvik/0.35.0"
  std::chrono::milliseconds connect_timeout{10'000};
  // The longest wait for the next piece of an answer (whole seconds, at least 1).
  std::chrono::seconds read_timeout{30};
  // A certificate authority file that replaces the system's store; only test builds set one.
  std::string ca_file;
};

struct HttpsRequest {
  std::string url;  // absolute
  std::string method = "GET";  // "GET" or "POST"
  std::vector<std::string> headers;  // "Name: value"
  std::string body;  // sent with POST
  std::chrono::milliseconds timeout{30'000};  // the whole exchange
  std::uint64_t limit = 0;  // the largest answer body accepted, in bytes
  // Called after each piece of a final answer's body with the bytes received so far and
  // the length the server announced (nothing when it announced none).
  std::function<void(std::uint64_t received, std::optional<std::uint64_t> announced)> on_body;
};

struct HttpsAnswer {
  std::uint16_t status = 0;
  std::vector<std::pair<std::string, std::string>> headers;  // of the final answer, in order
  std::string body;

  // The first header of that name (any case), its value without surrounding white space.
  std::optional<std::string_view> header(std::string_view name) const;
};

enum class HttpsFailure {
  Unreachable,  // no connection, name or TLS failure, a time-out, a read broken off, another scheme
  Redirect,     // a 3xx other than 304 (never followed)
  TooBig,       // a stated Content-Length or the body read so far above the limit
};

// The program's settings for its outside services: user agent "lumvik/<version>", 10 s to
// connect, 30 s for the next piece of an answer; `ca_file` for test builds alone.
HttpsSettings program_https_settings(std::string ca_file = {});

// Never throws. A stated Content-Length above the limit fails before the body is read; a
// body that grows past the limit stops being read there.
// Once the program's end has closed the exchange gate (exchange_gate.h) it fails as
// unreachable, at once or at the next progress tick of a transfer under way.
std::expected<HttpsAnswer, HttpsFailure> https_exchange(const HttpsSettings& settings, const HttpsRequest& request);

// The base address with every trailing "/" replaced by one, or nothing when the result is
// not an absolute URL.
std::optional<std::string> normalise_base_url(std::string_view base);

// `path` without its leading "/" resolved against a base from normalise_base_url
// ("https://h/api/" + "/v1/list" gives "https://h/api/v1/list"); nothing when that fails.
std::optional<std::string> resolve_below(std::string_view base, std::string_view path);

}  // namespace lumvik
