/*
 * Fetches one file by its id, checks that the body starts like a zip, and hands it to the GDTF
 * reader in memory. Failures from the client pass through unchanged, while a status other than 200
 * is judged by share_error.
 */
#include "core/gdtf_share/share_download.h"

#include <array>
#include <chrono>
#include <span>

#include "core/gdtf/gdtf_archive.h"
#include "core/gdtf_share/share_client.h"

namespace lumvik {

std::expected<std::string, ShareError> gdtf_share_download(const ShareService& service, std::uint64_t rid) {
  if (service.base_url.empty()) return std::unexpected(share_failure(share_code::kUnavailable));
  auto client = make_share_client(service.base_url, service.https);
  if (!client) return std::unexpected(client.error());
  ShareRequest request;
  request.timeout = std::chrono::seconds(600);
  request.path = "/v1/files/" + std::to_string(rid);
  request.limit = kShareDownloadLimit;
  auto answer = share_get(*client, request);
  if (!answer) return std::unexpected(answer.error());
  if (answer->status != 200) return std::unexpected(share_error(answer->status, answer->body));

  constexpr std::array<char, 4> kZipLocalHeader{'P', 'K', '\x03', '\x04'};
  const std::string& body = answer->body;
  // The length is tested first so that a short body isn't read past its end. An archive with no
  // entries starts with its end record instead and is refused here too.
  if (body.size() < kZipLocalHeader.size() || !std::equal(kZipLocalHeader.begin(), kZipLocalHeader.end(), body.begin())) {
    return std::unexpected(share_server_failure("not a GDTF file"));
  }
  // The span only points into the answer's body, which must stay alive while the reader runs.
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  auto description = read_gdtf_description_bytes(bytes);
  if (!description) {
    return std::unexpected(ShareError{std::string(share_code::kNotGdtf), gdtf_error_text(description.error())});
  }
  return std::move(*description);
}

}  // namespace lumvik
