/*
 * Answers three window commands directly from the shell port, as JSON text, and rejects other
 * names.
 */
#include <nlohmann/json.hpp>

#include "app/native/startup/program.h"

namespace lumvik {

void dispatch_window_commands(AppHandle& app, CommandRequest request) {
  auto& responder = *request.responder;
  if (request.command == "get_stage_visible") {
    responder.resolve(app.shell.stage_visible(request.window) ? "true" : "false");
  } else if (request.command == "get_appearance") {
    responder.resolve(app.shell.appearance_json());
  } else if (request.command == "open_main_window") {
    app.shell.show_main_window();
    responder.resolve("null");
  } else {
    // dump() quotes and escapes the message, so a command name containing quotes still gives valid
    // JSON.
    responder.reject(nlohmann::json("Command " + request.command + " not found").dump());
  }
}

}  // namespace lumvik
