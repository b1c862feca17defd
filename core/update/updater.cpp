/*
 * Finds an update and fetches its archive over the HTTPS client. The settings carry the endpoints,
 * key and running version through both steps: check_update yields an UpdateHandle, and
 * download_update_archive takes its address, size, hash and signature from that handle. The
 * archive is held in memory and returned only after the last check; nothing is written to disk
 * here.
 */
#include "core/update/updater.h"

#include "core/base/sha256.h"
#include "core/update/update_archive.h"

namespace lumvik {

Result<UpdaterSettings> make_updater_settings(std::vector<std::string> endpoints, std::string_view public_key,
                                              std::string current_version, HttpsSettings https) {
  // Parsed first, so settings with an unreadable key never come into being. Target and time-outs
  // keep their defaults.
  LUMVIK_TRY(key, parse_minisign_public_key(public_key));
  UpdaterSettings settings;
  settings.endpoints = std::move(endpoints);
  settings.key = key;
  settings.current_version = std::move(current_version);
  settings.https = std::move(https);
  return settings;
}

Result<std::optional<UpdateHandle>> check_update(const UpdaterSettings& settings) {
  for (const auto& endpoint : settings.endpoints) {
    HttpsRequest request;
    request.url = endpoint;
    request.timeout = settings.manifest_timeout;
    request.limit = kMaxManifestBytes;
    const auto answer = https_exchange(settings.https, request);
    // Any failure moves on to the next endpoint and its cause is dropped. With no endpoints, or
    // none usable, the general text below is returned.
    if (!answer || answer->status != 200) continue;
    auto update = read_update_manifest(answer->body, settings.target);
    if (!update) continue;
    const auto newer = is_newer_version(update->version, settings.current_version);
    if (!newer) continue;
    // The first readable manifest decides: if it offers nothing newer, later endpoints aren't
    // asked.
    if (!*newer) return std::optional<UpdateHandle>();
    update->current_version = settings.current_version;
    return std::optional<UpdateHandle>(std::move(*update));
  }
  return fail(kManifestFailedText);
}

Result<std::vector<std::uint8_t>> download_update_archive(const UpdaterSettings& settings, const UpdateHandle& update,
                                                         const DownloadProgress& progress) {
  const UpdateArchive& archive = update.archive;
  if (!archive.url.starts_with("https://")) return fail("The update's address is not an https address");
  HttpsRequest request;
  request.url = archive.url;
  request.timeout = settings.download_timeout;
  // The limit is bounded again because the handle comes from the caller, who may have changed it.
  request.limit = std::min(archive.size, kMaxUpdateArchiveBytes);  // a longer archive is refused as it arrives
  request.on_body = progress;
  const auto answer = https_exchange(settings.https, request);
  if (!answer) {
    switch (answer.error()) {
      case HttpsFailure::TooBig: return fail("The update archive is larger than announced");
      case HttpsFailure::Redirect: return fail("Download request failed: the server redirected it");
      case HttpsFailure::Unreachable: return fail("Download request failed: the server could not be reached");
    }
  }
  if (answer->status < 200 || answer->status > 299) {
    return fail("Download request failed with status: " + std::to_string(answer->status));
  }
  const std::string& body = answer->body;
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  // The limit stops only longer bodies; this catches shorter ones, such as 99 bytes where 100 were
  // announced.
  if (bytes.size() != archive.size) return fail("The update archive is not of the announced size");
  if (sha256_hex(bytes) != archive.sha256) return fail("The update archive does not match its SHA-256");
  // Size and hash come from the unsigned manifest and show only that the bytes are those it
  // describes. The signature ties them to the key in the settings, and the zip is parsed only
  // after that.
  LUMVIK_TRY_VOID(verify_minisign(settings.key, archive.signature, bytes));
  LUMVIK_TRY_VOID(inspect_update_archive(bytes));
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace lumvik
