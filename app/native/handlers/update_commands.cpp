// The update commands: whether updates are on, the check, skipping a version, the
// download with its progress, the restart into the new version and the what's-new page.

#include "app/native/handlers/register_commands.h"
#include <vector>

#include "app/native/session/update_session.h"
#include "core/update/skipped_update.h"

namespace lumvik {

inline constexpr const char* kUpdateProgressEvent = "lumvik://update-progress";

void register_update_commands(CommandRegistry& registry) {
  registry.add("updates_enabled", [](CommandCall& call) { call.reply.resolve(nlohmann::json(call.update().enabled)); });

  registry.add("check_for_update", [](CommandCall& call) {
    auto result = check_for_update(call.update(), call.args.boolean("manual"));
    if (!result) return call.reply.reject_text(result.error().message);
    call.reply.resolve(*result);
  });

  registry.add("skip_update_version", [](CommandCall& call) {
    const auto skipped = skip_update_version(call.update().skipped_path, call.args.text("version"));
    if (!skipped) return call.reply.reject_text(skipped.error().message);
    call.reply.resolve_null();
  });

  registry.add("download_update", [](CommandCall& call) {
    // Progress goes to the window that asked.
    auto downloaded = download_update(call.update(), [&](nlohmann::ordered_json progress) {
      call.shell.emit_to(call.window, kUpdateProgressEvent, progress.dump());
    });
    if (!downloaded) return call.reply.reject_text(downloaded.error().message);
    if (!*downloaded) return call.reply.resolve_null();
    call.reply.resolve(nlohmann::json(**downloaded));
  });

  registry.add("restart_to_update", [](CommandCall& call) {
    if (auto restarted = restart_to_update(call.update(), call.state()); !restarted) {
      return call.reply.reject_text(restarted.error().message);
    }
    // The program restarts: the request is kept unanswered to the end.
    static Guarded<std::vector<Reply>> leaving;
    leaving.lock()->push_back(std::move(call.reply));
  });

  registry.add("open_whats_new_page", [](CommandCall& call) {
    const auto opened = open_whats_new_page(call.update(), call.args.text("language"));
    if (!opened) return call.reply.reject_text(opened.error().message);
    call.reply.resolve_null();
  });
}

}  // namespace lumvik
