/*
 * Carries an update from check to installed program. A check stores the available update, a
 * download turns it into stored bytes, and a restart or the exit installs those bytes. The slots
 * lock guards both stored updates, while two atomic flags keep downloads and installs from
 * overlapping. The download itself runs without the slots lock, so its result is matched against
 * the available update again before it is stored.
 */
#include "app/native/session/update_session.h"

#include <array>
#include <mutex>

#include "core/update/release_notes.h"
#include "core/update/skipped_update.h"

namespace lumvik {
namespace {

constexpr std::array<std::string_view, 6> kWhatsNewLanguages = {"en", "de", "es", "fr", "it", "pt-BR"};

// Clears the flag however the call ends.
struct FlagClearer {
  std::atomic<bool>& flag;
  ~FlagClearer() { flag.store(false); }
};

bool recording_in_progress(AppState& app) {
  std::lock_guard lock(app.live->recording_mutex);
  return app.live->recording != nullptr;
}

}  // namespace

bool set_available_update(UpdateSlots& slots, std::optional<UpdateHandle> update) {
  bool ready = false;
  // For example, with 1.2 downloaded, a check finding 1.2 again returns true and keeps the bytes;
  // finding 1.3, or nothing, drops them and returns false.
  if (slots.downloaded) {
    if (update && update->version == slots.downloaded->update.version) {
      ready = true;
    } else {
      slots.downloaded.reset();
    }
  }
  slots.available = std::move(update);
  return ready;
}

Result<nlohmann::ordered_json> check_for_update(UpdateState& update, bool manual) {
  if (!update.enabled || !update.updater) return nlohmann::ordered_json(nullptr);
  // A failed check returns here, before the slots are touched, so an earlier available or
  // downloaded update survives.
  LUMVIK_TRY(found, check_update(update.updater->settings));
  if (!found) {
    set_available_update(*update.slots.lock(), std::nullopt);
    return nlohmann::ordered_json(nullptr);
  }
  // A skipped version counts as no update in an automatic check, which also drops its download; a
  // manual check still offers it.
  if (!manual && read_skipped_version(update.skipped_path) == found->version) {
    set_available_update(*update.slots.lock(), std::nullopt);
    return nlohmann::ordered_json(nullptr);
  }
  nlohmann::ordered_json result;
  result["version"] = found->version;
  result["currentVersion"] = found->current_version;
  result["notes"] = found->notes;  // passed on as it stands: the page shows it as text
  result["releaseNotes"] = read_release_notes(found->manifest);
  // Comes last because it moves the handle away, after the fields above were read from it.
  result["ready"] = set_available_update(*update.slots.lock(), std::move(*found));
  return result;
}

Result<std::optional<std::string>> download_update(UpdateState& update,
                                                   const std::function<void(nlohmann::ordered_json)>& progress) {
  // The flag is claimed before the clearer exists, so a refused second call does not clear the
  // first one's flag.
  if (update.downloading.exchange(true)) return fail(kAlreadyDownloadingText);
  FlagClearer clear{update.downloading};
  // A copy, so checks can go on using the slots during a long download.
  auto available = update.slots.with([](const UpdateSlots& slots) { return slots.available; });
  if (!available || !update.updater) return fail(kNoUpdateText);
  LUMVIK_TRY(bytes, download_update_archive(update.updater->settings, *available,
                                            [&](std::uint64_t downloaded, std::optional<std::uint64_t> total) {
                                              nlohmann::ordered_json event;
                                              event["downloaded"] = downloaded;
                                              // The total is null when the size is not known.
                                              event["total"] = total ? nlohmann::ordered_json(*total) : nullptr;
                                              progress(std::move(event));
                                            }));
  auto slots = update.slots.lock();
  // If a check replaced 1.2 with 1.3 during the download, the 1.2 bytes are discarded and the
  // caller gets an empty value, not an error.
  if (!slots->available || slots->available->version != available->version) return std::optional<std::string>();
  std::string version = available->version;
  slots->downloaded = DownloadedUpdate{std::move(*available), std::move(bytes)};
  return std::optional<std::string>(std::move(version));
}

Result<void> restart_to_update(UpdateState& update, AppState& app) {
  if (update.installing.exchange(true)) return fail(kAlreadyInstallingText);
  // Each refusal gives the flag back; otherwise later tries, and the install at exit, would be
  // turned away.
  const auto refuse = [&](std::string text) -> Result<void> {
    update.installing.store(false);
    return fail(std::move(text));
  };
  // Looked at after the installing flag is set, so a recording cannot slip in between the check
  // and the install.
  if (recording_in_progress(app)) return refuse(kStopRecordingToUpdateText);
  {
    auto slots = update.slots.lock();
    if (!slots->downloaded || !update.updater) return refuse(kNoUpdateText);
    const auto installed =
        install_update(update.updater->tree, slots->downloaded->update.version, slots->downloaded->bytes);
    if (!installed) return refuse(installed.error().message);  // the download stays for another try
    slots->downloaded.reset();
  }
  // Installing stays set: the exit on the way out installs nothing more, no recording starts.
  update.restart(update.updater->tree.current_program());
  return {};
}

void install_at_exit(UpdateState& update) {
  // Does nothing if a restart already claimed the install or this ran before; the flag is never
  // cleared here.
  if (update.installing.exchange(true)) return;
  auto slots = update.slots.lock();
  if (!slots->downloaded || !update.updater) return;
  (void)install_update(update.updater->tree, slots->downloaded->update.version, slots->downloaded->bytes);
  slots->downloaded.reset();
}

Result<void> open_whats_new_page(const UpdateState& update, std::string_view language) {
  // An exact match is required, so "pt" or "EN" is refused, and the address gets one of the listed
  // codes.
  if (std::find(kWhatsNewLanguages.begin(), kWhatsNewLanguages.end(), language) == kWhatsNewLanguages.end()) {
    return fail("invalid language");
  }
  if (update.whats_new_url.empty()) return fail("Couldn't open the browser: this build names no what's-new page");
  const std::string address = update.whats_new_url + "?lang=" + std::string(language);
  if (auto opened = open_in_browser(address, update.open_program); !opened) {
    return fail("Couldn't open the browser: " + opened.error().message);
  }
  return {};
}

}  // namespace lumvik
