/*
 * Gives the SoundSwitch send commands one shared way to fail: expected send errors are converted
 * one by one, while a missing data folder or a thrown exception is turned into a rejection around
 * the whole body.
 */
#include "app/native/handlers/send_error_reply.h"

#include <exception>

#include "app/native/state/app_state.h"

namespace lumvik {

CommandError send_error_to_command_error(SendError error) {
  return CommandError{std::string(error.code()), error.message()};
}

void run_send_command(CommandCall& call, const std::function<void(const std::filesystem::path& root)>& body) {
  try {
    const std::filesystem::path& data = call.state().paths.data_dir;
    if (data.empty()) return call.reply.reject(CommandError{"io", "the application data folder can't be found"});
    body(data / "soundswitch-backups");
  } catch (const std::exception& failure) {
    call.reply.reject(CommandError{"io", failure.what()});
  }
}

}  // namespace lumvik
