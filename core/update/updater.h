#pragma once
// The updater: asks the update service's manifest whether a newer version exists, and
// downloads that version's archive, keeping it only once its size, SHA-256, minisign
// signature and entries have all been checked. Everything goes over the program's HTTPS
// client (certificates always verified, bounded in size and time).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/https/https_client.h"
#include "core/update/minisign.h"
#include "core/update/update_manifest.h"

namespace lumvik {

inline constexpr const char* kManifestFailedText = "Could not fetch a valid release JSON from the remote";

struct UpdaterSettings {
  std::vector<std::string> endpoints;  // manifest addresses, tried in order
  MinisignPublicKey key;
  std::string current_version;
  std::string target = update_target();
  HttpsSettings https;
  std::chrono::milliseconds manifest_timeout{30'000};
  std::chrono::milliseconds download_timeout{30 * 60'000};  // a stall ends sooner (the read time-out)
};

// The build's endpoint and key as settings; fails with the key's reading error.
Result<UpdaterSettings> make_updater_settings(std::vector<std::string> endpoints, std::string_view public_key,
                                              std::string current_version, HttpsSettings https);

// The first endpoint whose manifest reads: its update when it offers a newer version,
// nothing when it does not. Fails with kManifestFailedText when no endpoint gives one.
Result<std::optional<UpdateHandle>> check_update(const UpdaterSettings& settings);

// Bytes received so far and the length the server announced.
using DownloadProgress = std::function<void(std::uint64_t downloaded, std::optional<std::uint64_t> total)>;

// The update's archive, every check passed; nothing of a refused archive is kept.
Result<std::vector<std::uint8_t>> download_update_archive(const UpdaterSettings& settings, const UpdateHandle& update,
                                                         const DownloadProgress& progress);

}  // namespace lumvik
