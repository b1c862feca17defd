/*
 * Turns a share request into one HTTPS exchange and its result into a ShareAnswer or a ShareError.
 * make_share_client normalises the base address once, and share_get resolves each path below it.
 * Entity tags pass the same byte check whether they are sent or received, so a stored tag can be
 * sent back later.
 */
#include "core/gdtf_share/share_client.h"

#include "core/base/version.h"

namespace lumvik {

HttpsSettings share_https_settings(std::string ca_file) {
  HttpsSettings settings;
  settings.user_agent = "lumvik/" + std::string(kAppVersion);
  settings.connect_timeout = std::chrono::seconds(10);
  settings.read_timeout = std::chrono::seconds(30);
  settings.ca_file = std::move(ca_file);
  return settings;
}

std::expected<ShareClient, ShareError> make_share_client(std::string_view base, HttpsSettings https) {
  auto normalised = normalise_base_url(base);
  if (!normalised) return std::unexpected(share_server_failure("its address"));
  return ShareClient{std::move(*normalised), std::move(https)};
}

bool is_sendable_header_value(std::string_view value) {
  for (unsigned char byte : value) {
    // Carriage return and line feed are refused here, so a value can't start a second header line.
    // An empty value passes.
    if (byte != '\t' && (byte < 32 || byte > 126)) return false;
  }
  return true;
}

std::expected<ShareAnswer, ShareError> share_get(const ShareClient& client, const ShareRequest& request) {
  auto url = resolve_below(client.base, request.path);
  if (!url) return std::unexpected(share_server_failure("its address"));

  HttpsRequest exchange;
  exchange.url = std::move(*url);
  exchange.timeout = request.timeout;
  // A request that leaves its limit unset passes on 0, so callers need to set one.
  exchange.limit = request.limit;
  // An entity tag that could end the header line is never sent.
  if (request.if_none_match && is_sendable_header_value(*request.if_none_match)) {
    exchange.headers.push_back("If-None-Match: " + *request.if_none_match);
  }

  auto answer = https_exchange(client.https, exchange);
  if (!answer) {
    // Redirect and TooBig have their own errors; Unreachable leaves the switch and is reported as
    // offline.
    switch (answer.error()) {
      case HttpsFailure::Redirect: return std::unexpected(share_server_failure("a redirect"));
      case HttpsFailure::TooBig: return std::unexpected(share_failure(share_code::kTooBig));
      case HttpsFailure::Unreachable: break;
    }
    return std::unexpected(share_failure(share_code::kOffline));
  }

  ShareAnswer result;
  result.status = answer->status;
  // A tag that fails the check is dropped, and the answer still succeeds without it.
  if (auto etag = answer->header("ETag"); etag && is_sendable_header_value(*etag)) result.etag = std::string(*etag);
  result.body = std::move(answer->body);
  return result;
}

}  // namespace lumvik
