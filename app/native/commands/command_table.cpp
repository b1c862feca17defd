/*
 * Holds the constant list of commands and answers lookups in it. Each row joins a name, a span
 * over that command's argument array and the way it runs. The dispatcher finds a row by name,
 * decode_args walks its span from first to last, and the registry accepts a body just for a name
 * that has a row. The data is constexpr with static storage, so the pointers and spans handed out
 * stay valid for the whole run. Two further functions turn the enum values into fixed text.
 */
#include "app/native/commands/command_table.h"

#include <array>

namespace lumvik {
namespace {

// 1,048,576 bytes, 256 times the default bound. It applies to each argument by itself, so a report
// with three such texts may hold up to three times as much.
constexpr std::size_t kMaxErrorReportBytes = 1024 * 1024;

// Arguments in decoding order.
constexpr ArgSpec k_subscribe_dmx[] = {{"onFrames", ArgKind::Channel}};
// The row's byte bound has no effect on this kind; read_menu_state limits the texts and the number
// of entries itself.
constexpr ArgSpec k_set_menu_state[] = {{"state", ArgKind::MenuState}};
// The row checks that this is a string within the default bound, not which words it may hold;
// telling a known command from an unknown one is left to the body.
constexpr ArgSpec k_editor_command[] = {{"command", ArgKind::Text}};
constexpr ArgSpec k_set_keep_in_menu_bar[] = {{"keep", ArgKind::Bool}};
constexpr ArgSpec k_set_record_music[] = {{"on", ArgKind::Bool}};
// A signed kind, so the offset may be negative.
constexpr ArgSpec k_set_music_offset[] = {{"ms", ArgKind::I32}};
// `action` is decoded first, so when both arguments are bad the error names `action`.
constexpr ArgSpec k_set_guide[] = {{"action", ArgKind::Text}, {"item", ArgKind::OptionalText}};
constexpr ArgSpec k_set_mini_pinned[] = {{"pinned", ArgKind::Bool}};
constexpr ArgSpec k_warm_stage_ahead[] = {{"automated", ArgKind::Bool}};
constexpr ArgSpec k_stage_warmed[] = {{"part", ArgKind::Text}};
constexpr ArgSpec k_set_analytics_consent[] = {{"consent", ArgKind::Bool}};
constexpr ArgSpec k_set_crash_reports_consent[] = {{"consent", ArgKind::Bool}};
// The bound counts bytes while the message speaks of characters: UTF-8 takes at most 4 bytes each,
// so 5000 characters fit in 5000 * 4 = 20000 bytes and are not refused here. The message replaces
// the usual error text as a whole, without the key and command name.
constexpr ArgSpec k_send_problem_report[] = {
    {"description", ArgKind::Text, 20000, "Describe the problem in up to 5000 characters."}, {"email", ArgKind::OptionalText}};
// A page's error texts are cut by the report itself; what is bounded here is what is read.
constexpr ArgSpec k_report_ui_error[] = {
    {"message", ArgKind::Text, kMaxErrorReportBytes}, {"stack", ArgKind::Text, kMaxErrorReportBytes},
    {"componentStack", ArgKind::OptionalText, kMaxErrorReportBytes}};
// The same keys and bounds as k_report_ui_error; a change to kMaxErrorReportBytes reaches both
// commands.
constexpr ArgSpec k_send_ui_crash[] = {
    {"message", ArgKind::Text, kMaxErrorReportBytes}, {"stack", ArgKind::Text, kMaxErrorReportBytes},
    {"componentStack", ArgKind::OptionalText, kMaxErrorReportBytes}};
// One object under a single key. Its fields are not listed here: read_usage knows them and applies
// its own limits.
constexpr ArgSpec k_report_usage[] = {{"usage", ArgKind::Usage}};
constexpr ArgSpec k_track_usage[] = {{"event", ArgKind::UsageEvent}};
constexpr ArgSpec k_start_recording[] = {{"name", ArgKind::Text}, {"created", ArgKind::Text}};
constexpr ArgSpec k_delete_recording[] = {{"file", ArgKind::Text}};
constexpr ArgSpec k_import_capture[] = {{"path", ArgKind::Text}, {"created", ArgKind::Text}};
constexpr ArgSpec k_play_recording[] = {{"file", ArgKind::Text}};
// `value` may be left out for an action that takes no number; the body then gets an empty optional
// rather than 0.
constexpr ArgSpec k_playback[] = {{"action", ArgKind::Text}, {"value", ArgKind::OptionalNumber}};
constexpr ArgSpec k_load_show[] = {{"id", ArgKind::Text}};
// The byte bound does not apply to a Json argument, which is checked for nesting depth instead.
// With `id` first, a bad id refuses the request before the show is copied.
constexpr ArgSpec k_save_show[] = {{"id", ArgKind::Text}, {"show", ArgKind::Json}};
constexpr ArgSpec k_switch_show[] = {{"id", ArgKind::Text}};
constexpr ArgSpec k_create_show[] = {{"name", ArgKind::Text}, {"stage", ArgKind::Json}};
constexpr ArgSpec k_duplicate_show[] = {{"id", ArgKind::Text}, {"name", ArgKind::Text}};
constexpr ArgSpec k_rename_show[] = {{"id", ArgKind::Text}, {"name", ArgKind::Text}};
// `deleteRecordings` is required: a request without it is refused, so neither keeping nor deleting
// the recordings is silently assumed.
constexpr ArgSpec k_delete_show[] = {{"id", ArgKind::Text}, {"deleteRecordings", ArgKind::Bool}};
constexpr ArgSpec k_count_show_recordings[] = {{"id", ArgKind::Text}};
// 64 * 1024 * 1024 is 67,108,864 bytes, measured on the text as it arrives in the request. `path`
// keeps the default of 4096.
constexpr ArgSpec k_export_plan_pdf[] = {{"path", ArgKind::Text}, {"pdf", ArgKind::Text, 64 * 1024 * 1024}};
constexpr ArgSpec k_describe_plan[] = {{"request", ArgKind::Json}};
constexpr ArgSpec k_save_user_fixture[] = {{"fixture", ArgKind::Json}};
constexpr ArgSpec k_delete_user_fixture[] = {{"id", ArgKind::Text}};
constexpr ArgSpec k_export_fixture_file[] = {{"path", ArgKind::Text}, {"file", ArgKind::Json}};
constexpr ArgSpec k_read_fixture_file[] = {{"path", ArgKind::Text}};
constexpr ArgSpec k_gdtf_share_list[] = {{"refresh", ArgKind::Bool}};
// Unsigned, so a negative number is refused during decoding.
constexpr ArgSpec k_gdtf_share_download[] = {{"rid", ArgKind::U64}};
constexpr ArgSpec k_read_manual[] = {{"request", ArgKind::Json}};
constexpr ArgSpec k_soundswitch_read[] = {{"path", ArgKind::Text}};
constexpr ArgSpec k_soundswitch_venues_saved[] = {{"path", ArgKind::Text}};
constexpr ArgSpec k_soundswitch_look_slots[] = {{"path", ArgKind::Text}, {"venue", ArgKind::Text}};
// The Looks kind needs a reader registered through CommandRegistry::add_reader. Without one, a
// request that gets as far as this argument is refused with "no reader for the LookToSend[] kind".
constexpr ArgSpec k_soundswitch_send_looks[] = {{"path", ArgKind::Text}, {"looks", ArgKind::Looks}};
constexpr ArgSpec k_soundswitch_autoloop_slots[] = {{"path", ArgKind::Text}};
constexpr ArgSpec k_soundswitch_send_autoloops[] = {{"path", ArgKind::Text}, {"autoloops", ArgKind::Autoloops}};
// All three are required, `force` included, so a page has to state its choice each time.
constexpr ArgSpec k_soundswitch_undo_send[] = {{"path", ArgKind::Text}, {"atMs", ArgKind::U64}, {"force", ArgKind::Bool}};
constexpr ArgSpec k_soundswitch_sends[] = {{"path", ArgKind::Text}};
constexpr ArgSpec k_check_for_update[] = {{"manual", ArgKind::Bool}};
constexpr ArgSpec k_skip_update_version[] = {{"version", ArgKind::Text}};
constexpr ArgSpec k_open_whats_new_page[] = {{"language", ArgKind::Text}};

// to_array counts the rows itself, so adding one needs no size change. An empty `{}` means no
// arguments: decode_args then never looks at the payload. The spans refer to the arrays above,
// which must keep static storage. A row alone does not make a command work, as its body must also
// be registered under the same name.
constexpr std::array kCommands = std::to_array<CommandSpec>({
    {"get_status", {}, Runs::Sync},
    {"get_stage_visible", {}, Runs::Sync},
    {"subscribe_dmx", k_subscribe_dmx, Runs::Inline},
    {"set_menu_state", k_set_menu_state, Runs::Sync},
    {"get_appearance", {}, Runs::Sync},
    {"open_settings", {}, Runs::Task},
    {"editor_command", k_editor_command, Runs::Sync},
    {"set_keep_in_menu_bar", k_set_keep_in_menu_bar, Runs::Inline},
    {"set_record_music", k_set_record_music, Runs::Inline},
    {"set_music_offset", k_set_music_offset, Runs::Sync},
    {"set_guide", k_set_guide, Runs::Inline},
    {"set_mini_pinned", k_set_mini_pinned, Runs::Inline},
    {"open_main_window", {}, Runs::Sync},
    {"warm_stage_ahead", k_warm_stage_ahead, Runs::Sync},
    {"take_stage_warm_request", {}, Runs::Sync},
    {"stage_warmed", k_stage_warmed, Runs::Sync},
    {"set_analytics_consent", k_set_analytics_consent, Runs::Inline},
    {"set_crash_reports_consent", k_set_crash_reports_consent, Runs::TaskBlocking},
    {"send_problem_report", k_send_problem_report, Runs::TaskBlocking},
    {"report_ui_error", k_report_ui_error, Runs::Sync},
    {"send_ui_crash", k_send_ui_crash, Runs::TaskBlocking},
    {"send_pending_crash", {}, Runs::TaskBlocking},
    {"discard_pending_crash", {}, Runs::Sync},
    {"test_panic", {}, Runs::Inline},
    {"report_usage", k_report_usage, Runs::Inline},
    {"track_usage", k_track_usage, Runs::Sync},
    {"restart_node", {}, Runs::Sync},
    {"start_recording", k_start_recording, Runs::Sync},
    {"stop_recording", {}, Runs::Inline},
    {"list_recordings", {}, Runs::TaskBlocking},
    {"delete_recording", k_delete_recording, Runs::Sync},
    {"import_capture", k_import_capture, Runs::TaskBlocking},
    {"play_recording", k_play_recording, Runs::Sync},
    {"playback", k_playback, Runs::Inline},
    {"stop_playback", {}, Runs::Sync},
    {"load_show", k_load_show, Runs::Sync},
    {"save_show", k_save_show, Runs::Sync},
    {"switch_show", k_switch_show, Runs::Sync},
    {"create_show", k_create_show, Runs::Sync},
    {"duplicate_show", k_duplicate_show, Runs::Sync},
    {"rename_show", k_rename_show, Runs::Sync},
    {"delete_show", k_delete_show, Runs::Sync},
    {"count_show_recordings", k_count_show_recordings, Runs::TaskBlocking},
    {"export_plan_pdf", k_export_plan_pdf, Runs::TaskBlocking},
    {"describe_plan", k_describe_plan, Runs::Task},
    {"list_user_fixtures", {}, Runs::Sync},
    {"save_user_fixture", k_save_user_fixture, Runs::Sync},
    {"delete_user_fixture", k_delete_user_fixture, Runs::Sync},
    {"export_fixture_file", k_export_fixture_file, Runs::TaskBlocking},
    {"read_fixture_file", k_read_fixture_file, Runs::TaskBlocking},
    {"gdtf_share_status", {}, Runs::Sync},
    {"gdtf_share_list", k_gdtf_share_list, Runs::Task},
    {"gdtf_share_download", k_gdtf_share_download, Runs::Task},
    {"gdtf_share_open_site", {}, Runs::TaskBlocking},
    {"read_manual", k_read_manual, Runs::Task},
    {"soundswitch_projects", {}, Runs::Sync},
    {"soundswitch_read", k_soundswitch_read, Runs::TaskBlocking},
    {"soundswitch_venues_saved", k_soundswitch_venues_saved, Runs::Inline},
    {"soundswitch_running", {}, Runs::Sync},
    {"soundswitch_look_slots", k_soundswitch_look_slots, Runs::TaskBlocking},
    {"soundswitch_send_looks", k_soundswitch_send_looks, Runs::TaskBlocking},
    {"soundswitch_autoloop_slots", k_soundswitch_autoloop_slots, Runs::TaskBlocking},
    {"soundswitch_send_autoloops", k_soundswitch_send_autoloops, Runs::TaskBlocking},
    {"soundswitch_undo_send", k_soundswitch_undo_send, Runs::TaskBlocking},
    {"soundswitch_sends", k_soundswitch_sends, Runs::TaskBlocking},
    {"updates_enabled", {}, Runs::Sync},
    {"check_for_update", k_check_for_update, Runs::Task},
    {"skip_update_version", k_skip_update_version, Runs::Sync},
    {"open_whats_new_page", k_open_whats_new_page, Runs::TaskBlocking},
    {"download_update", {}, Runs::Task},
    {"restart_to_update", {}, Runs::Task},
});

}  // namespace

// The span views the static array itself; nothing is copied.
std::span<const CommandSpec> command_table() { return kCommands; }

// Searches from the top, so of two rows with one name the second would never be reached. The
// dispatcher keeps the returned pointer inside tasks that may run later, which works because the
// rows are never moved or freed.
const CommandSpec* find_command(std::string_view name) {
  for (const auto& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// A trailing `?` marks a kind that may be null or left out, and `[]` marks a list. The text also
// appears in the decoder's error for a kind without a reader, so a change here shows in both
// places.
std::string_view arg_kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::Text: return "text";
    case ArgKind::OptionalText: return "text?";
    case ArgKind::Bool: return "bool";
    case ArgKind::OptionalNumber: return "number?";
    case ArgKind::I32: return "i32";
    case ArgKind::U64: return "u64";
    case ArgKind::Json: return "json";
    case ArgKind::Channel: return "channel";
    case ArgKind::MenuState: return "MenuState";
    case ArgKind::Usage: return "Usage";
    case ArgKind::UsageEvent: return "UsageEvent";
    case ArgKind::Looks: return "LookToSend[]";
    case ArgKind::Autoloops: return "AutoloopToSend[]";
  }
  // Reached just for a value outside the enum; a new kind needs its own case above or it gets this
  // empty name.
  return "";
}

// Inline and Sync have different names here, yet the dispatcher runs both the same way, directly
// on the calling thread; it tests for the two task values alone.
std::string_view runs_name(Runs runs) {
  switch (runs) {
    case Runs::Inline: return "inline";
    case Runs::Sync: return "sync";
    case Runs::Task: return "task";
    case Runs::TaskBlocking: return "task_blocking";
  }
  return "";
}

}  // namespace lumvik
