#pragma once
// What the program asks of the windowing shell, with no GTK or WebKit in sight:
// the commands, the pump and the status tick talk to the pages only through this.
// The page side of the same contract is described in page_interface.h.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/native/shell/shell_host.h"
#include "core/base/error.h"
#include "core/dmx/byte_channel.h"

namespace lumvik {

// Where one command's outcome goes: exactly one call, from any thread.
class Responder {
 public:
  virtual ~Responder() = default;
  virtual void resolve(std::string json_value) = 0;  // the value as JSON text ("null" for none)
  virtual void reject(std::string json_error) = 0;   // a JSON string, or an error object
};

// One request of a page: the calling window's label ("main", "mini", "settings"),
// the command name and its arguments as the page sent them.
struct CommandRequest {
  std::string window;
  std::string command;
  nlohmann::json args;
  std::shared_ptr<Responder> responder;
  std::size_t message_bytes = 0;  // the length of the page's message, when the shell knows it
};

class ShellPort {
 public:
  virtual ~ShellPort() = default;
  // Events: best effort, callable from any thread.
  virtual void emit_all(std::string_view event, std::string payload_json) = 0;
  virtual void emit_to(std::string_view window, std::string_view event, std::string payload_json) = 0;
  // The byte channel a page made with openChannel (its id travels in the command's
  // arguments as "__CHANNEL__:<id>"); null when that window has no page.
  virtual std::shared_ptr<ByteChannel> channel(std::string_view window, std::uint64_t channel_id) = 0;

  // Windows. Callable from any thread; the work happens on the main loop. Failures of
  // single window operations are ignored.
  // Visible and not minimised; false for a window that does not exist. Waits for the
  // main loop, so never call it from the main thread's own callbacks.
  virtual bool stage_visible(std::string_view /*window*/) { return false; }
  // Hides the mini window, then unminimises, shows and focuses the main window.
  virtual void show_main_window() {}
  // The Appearance object {"reduceTransparency", "macos"} as JSON text.
  virtual std::string appearance_json() { return R"({"reduceTransparency":false,"macos":null})"; }
  // Ends the event loop; the run events' exit sequence follows.
  virtual void quit(int /*status*/) {}
  // Brings the window of spec.label forward (unminimised, shown, focused) when it exists,
  // else creates it; the failure to create it is the error.
  virtual Result<void> open_or_raise(const WindowSpec& spec) { return fail("cannot open the window " + spec.label); }
};

}  // namespace lumvik
