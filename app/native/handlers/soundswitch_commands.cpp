// The SoundSwitch reading commands: the projects on this computer, one project's venue file
// and description, when its venue file was saved, and whether SoundSwitch runs. None writes.
#include <exception>

#include "app/native/handlers/register_commands.h"
#include "app/native/handlers/soundswitch_answers.h"
#include "core/files/write_guard.h"
#include "soundswitch/project/project_read.h"
#include "soundswitch/projects/project_list.h"
#include "soundswitch/running/soundswitch_running.h"

namespace lumvik {

void register_soundswitch_commands(CommandRegistry& registry) {
  registry.add("soundswitch_projects", [](CommandCall& call) {
    call.reply.resolve(project_entries_json(list_soundswitch_projects(user_home_folder())));
  });

  // Runs as a task on the blocking pool.
  registry.add("soundswitch_read", [](CommandCall& call) {
    try {
      const auto path = path_from_text(call.args.text("path"));
      if (!path) return call.reply.reject(CommandError{"io", path.error().message});
      auto project = read_project(path->native());
      if (!project) return call.reply.reject(venue_read_error_to_command_error(std::move(project.error())));
      call.reply.resolve_json_text(project_read_answer(*project));
    } catch (const std::exception& failure) {
      call.reply.reject(CommandError{"io", failure.what()});
    }
  });

  registry.add("soundswitch_venues_saved", [](CommandCall& call) {
    const auto path = path_from_text(call.args.text("path"));
    if (!path) return call.reply.reject(CommandError{"io", path.error().message});
    const auto saved = venue_file_saved_stamp(*path);
    if (!saved) return call.reply.reject(venue_read_error_to_command_error(saved.error()));
    call.reply.resolve(nlohmann::json(saved->milliseconds()));
  });

  // On the request thread, never the GTK main thread; the scan gives up after a second.
  registry.add("soundswitch_running", [](CommandCall& call) {
    call.reply.resolve(nlohmann::json(running_text(soundswitch_is_running())));
  });
}

}  // namespace lumvik
