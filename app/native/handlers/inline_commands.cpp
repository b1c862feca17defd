/*
 * Registers the short commands for status, flags, the music offset and the guide. Apart from
 * test_panic, each answers with the status. Preference edits go through change_preferences, and
 * its outcome is handed to respond_with_status; the pinned state of the mini window bypasses that
 * path and is stored directly.
 */
#include <algorithm>

#include "app/native/handlers/preference_change.h"
#include "app/native/handlers/register_commands.h"
#include "app/native/handlers/status_reply.h"
#include "app/native/session/recording_session.h"
#include "app/native/state/app_state.h"

namespace lumvik {
namespace {

// The member pointer selects which preference to set, so one body serves several switches; `key`
// is the argument's name in the page's call.
void set_flag(CommandCall& call, bool Preferences::*flag, std::string_view key) {
  const bool value = call.args.boolean(key);
  const auto outcome = change_preferences(call.state(), [&](Preferences& preferences) -> Result<bool> {
    preferences.*flag = value;
    return true;  // saved even when equal: the file then matches what the page asked
  });
  respond_with_status(call.reply, call.state(), outcome);
}

}  // namespace

void register_inline_commands(CommandRegistry& registry) {
  registry.add("get_status", [](CommandCall& call) { respond_with_status(call.reply, call.state()); });

  // Nothing else happens: the pages use it to check the round trip.
  registry.add("test_panic", [](CommandCall& call) { call.reply.resolve_null(); });

  registry.add("set_mini_pinned", [](CommandCall& call) {
    // Kept in the running state only: this handler saves no preferences.
    call.state().mini_pinned.store(call.args.boolean("pinned"));
    respond_with_status(call.reply, call.state());
  });

  registry.add("set_keep_in_menu_bar",
               [](CommandCall& call) { set_flag(call, &Preferences::keep_in_menu_bar, "keep"); });
  registry.add("set_record_music", [](CommandCall& call) { set_flag(call, &Preferences::record_music, "on"); });

  registry.add("set_music_offset", [](CommandCall& call) {
    // An offset out of range is moved to the nearer bound instead of being refused: 2500 becomes
    // 1000 and -1500 becomes -1000.
    const std::int32_t ms = std::clamp(call.args.i32("ms"), -1000, 1000);
    const auto outcome = change_preferences(call.state(), [&](Preferences& preferences) -> Result<bool> {
      preferences.music_offset_ms = ms;
      return true;
    });
    // The player gets the new offset only after the save succeeded, so a failed save changes
    // neither the player nor the preference in memory.
    if (outcome) set_player_music_offset(call.state(), ms);
    respond_with_status(call.reply, call.state(), outcome);
  });

  registry.add("set_guide", [](CommandCall& call) {
    const auto& action = call.args.text("action");
    const auto item = call.args.optional_text("item");
    // Here the guide change itself reports whether anything changed, unlike the switches above,
    // which ask for a save each time.
    const auto outcome = change_preferences(call.state(), [&](Preferences& preferences) {
      return apply_guide_change(preferences.guide, action, item);
    });
    respond_with_status(call.reply, call.state(), outcome);
  });
}

}  // namespace lumvik
