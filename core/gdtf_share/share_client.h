#pragma once
// The GDTF Share client: one GET below the proxy's base address, with a size limit and an
// optional entity tag, every failure a ShareError. It keeps nothing between calls.

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "core/gdtf_share/share_error.h"
#include "core/https/https_client.h"

namespace lumvik {

struct ShareClient {
  std::string base;  // ends in exactly one "/"
  HttpsSettings https;
};

struct ShareRequest {
  std::chrono::milliseconds timeout{30'000};  // the whole request
  std::string path;                           // below the base, e.g. "/v1/list"
  std::optional<std::string> if_none_match;
  std::uint64_t limit = 0;  // the largest body accepted, in bytes
};

struct ShareAnswer {
  std::uint16_t status = 0;
  std::optional<std::string> etag;  // only when every byte is a tab or printable ASCII
  std::string body;
};

// The program's own settings: user agent "lumvik/<version>", 10 s to connect, 30 s for the
// next piece of an answer. `ca_file` is for test builds alone.
HttpsSettings share_https_settings(std::string ca_file = {});

// Fails `server` ("its address") when the base is not an absolute URL.
std::expected<ShareClient, ShareError> make_share_client(std::string_view base,
                                                         HttpsSettings https = share_https_settings());

// Returns every status except a redirect (2xx, 304, 4xx, 5xx); the caller judges it.
std::expected<ShareAnswer, ShareError> share_get(const ShareClient& client, const ShareRequest& request);

// A header value the program may send again: every byte a tab or within 32 to 126.
bool is_sendable_header_value(std::string_view value);

}  // namespace lumvik
