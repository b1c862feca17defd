#pragma once
// What the program hands the platform shell when it starts it: how to serve pages,
// which shell operations a window may call, and the hooks the shell calls back.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/native/shell/shell_host.h"
#include "app/native/shell/shell_port.h"
#include "core/base/error.h"

namespace lumvik {

// The answer to one lumvik:// request.
struct PageResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::uint8_t> body;
  std::string content_security_policy;  // empty: no header
};

enum class WindowEventKind { resized, close_requested, focus_gained, focus_lost, minimised_changed, destroyed };

struct WindowEvent {
  std::string label;
  WindowEventKind kind;
};

// What handle_window_event decided about a close request.
enum class CloseDecision { allow, prevent };

struct ShellHooks {
  std::string application_id;  // "app.lumvik": single instance and the data folder
  std::string version;         // shown by the menu's About item
  // Any thread: the page for a lumvik://app path ("/index.html").
  std::function<PageResponse(std::string_view path)> serve_page;
  // Main thread: the refusal text for a shell operation ("plugin:dialog|open") from a
  // window, or nothing when it is allowed.
  std::function<std::optional<std::string>(std::string_view operation, std::string_view window)>
      refuse_shell_operation;
  // Main thread: the save dialog answered this path, before the page hears it.
  std::function<void(const std::string& path)> save_path_chosen;
  // Main thread, once, before any window exists; an error stops the program.
  std::function<Result<void>(ShellHost&)> setup;
  // The request thread: every program command, one at a time, in arrival order.
  std::function<void(CommandRequest)> dispatch;
  // Main thread: every window event; the decision counts for close requests.
  std::function<CloseDecision(const WindowEvent&)> window_event;
  // Main thread: the program was launched again.
  std::function<void()> second_launch;
  // Main thread, once: the event loop is about to end.
  std::function<void()> exit;
};

}  // namespace lumvik
