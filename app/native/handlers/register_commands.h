#pragma once
// Fills the registry with every command body, group by group; a new group adds its
// function here and one line to register_all_commands.

#include "app/native/commands/command_registry.h"

namespace lumvik {

void register_all_commands(CommandRegistry& registry);

void register_inline_commands(CommandRegistry& registry);     // status, flags, preferences, guide
void register_window_commands(CommandRegistry& registry);     // get_stage_visible, get_appearance, open_main_window, warm_stage_ahead,
                                                               // take_stage_warm_request, stage_warmed
void register_node_commands(CommandRegistry& registry);       // subscribe_dmx, restart_node
void register_show_commands(CommandRegistry& registry);       // the shows store and the floor-plan PDF
void register_fixture_commands(CommandRegistry& registry);    // user fixtures and fixture files
void register_recording_commands(CommandRegistry& registry);  // recordings and playback
void register_soundswitch_commands(CommandRegistry& registry);  // projects, read, venues saved, running
void register_menu_commands(CommandRegistry& registry);       // set_menu_state, editor_command
void register_settings_commands(CommandRegistry& registry);   // open_settings
void register_soundswitch_send_commands(CommandRegistry& registry);  // send looks, look slots
void register_soundswitch_autoloop_commands(CommandRegistry& registry);  // autoloop slots and send, undo, sends
void register_gdtf_share_commands(CommandRegistry& registry);  // GDTF Share's list, downloads and site
void register_manual_commands(CommandRegistry& registry);      // read_manual
void register_describe_commands(CommandRegistry& registry);    // describe_plan
void register_report_commands(CommandRegistry& registry);      // privacy choices, UI errors, crash and problem reports
void register_usage_commands(CommandRegistry& registry);       // report_usage, track_usage
void register_update_commands(CommandRegistry& registry);      // the check, download, restart and what's new
// The SoundSwitch send requests' argument readers (looks, autoloops).
void register_send_request_readers(CommandRegistry& registry);

}  // namespace lumvik
