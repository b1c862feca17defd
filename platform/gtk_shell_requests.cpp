// Page requests as they come from the "ipc" script-message handler: refused on their length
// before their text leaves the script engine, read where they arrive when short, and when
// long read on the request thread as the main loop hands their text over in pieces (reading
// a long one takes longer than the main loop may stop, and its text is never held whole);
// then handed on: the shell's own operations to the main loop, commands to the dispatcher.

#include <cstring>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/native/shell/page_interface.h"
#include "platform/dialogs.h"
#include "platform/g_callbacks.h"
#include "platform/gtk_shell.h"
#include "platform/page_shell_script.h"
#include "platform/script_reply.h"
#include "platform/script_text_feed.h"
#include "platform/window_operations.h"

namespace lumvik {
bool GtkShell::on_script_message(WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply) {
  WebWindow* window = find(view);
  auto responder = std::make_shared<ScriptReply>(std::string(), reply, jsc_value_get_context(value));
  if (!window || !jsc_value_is_string(value)) {
    responder->reject(json_string_literal("malformed request"));
    return true;
  }
  // Refused on its length before any of its text leaves the script engine.
  const double units = script_text_units(value);
  if (units > static_cast<double>(kMaxRequestBytes)) {
    responder->reject(json_string_literal("malformed request: too long"));
    return true;
  }
  const std::string label = window->spec.label;
  if (units <= static_cast<double>(kMaxMessageReadOnMainLoop)) {
    std::unique_ptr<char, decltype(&g_free)> text(jsc_value_to_string(value), g_free);
    const std::size_t size = text ? std::strlen(text.get()) : 0;
    route_page_message(label, read_page_message(std::string_view(text.get(), size)), std::move(responder), size, true);
    return true;
  }
  auto pipe = std::make_shared<TextPipe>();
  feed_script_text(value, pipe, kMaxRequestBytes);
  requests_->post([this, label, pipe, responder = std::move(responder)]() mutable {
    auto read = read_page_message(*pipe);
    route_page_message(label, std::move(read), std::move(responder), pipe->bytes(), false);
  });
  return true;
}

void GtkShell::route_page_message(const std::string& window, std::expected<PageMessage, std::string> read,
                                  std::shared_ptr<ScriptReply> responder, std::size_t message_bytes,
                                  bool on_main_loop) {
  if (!read) {
    responder->reject(json_string_literal(read.error()));
    return;
  }
  responder->name_command(read->command);
  if (read->command == kChannelOpenMessage || read->command.starts_with("plugin:")) {
    if (on_main_loop) return run_page_operation(window, std::move(*read), std::move(responder));
    post_to_main([this, window, message = std::move(*read), responder = std::move(responder)]() mutable {
      run_page_operation(window, std::move(message), std::move(responder));
    });
    return;
  }
  CommandRequest request{window, std::move(read->command), std::move(read->args), std::move(responder), message_bytes};
  if (!on_main_loop) return hooks_.dispatch(std::move(request));
  auto dispatch = hooks_.dispatch;
  requests_->post([dispatch, request = std::move(request)]() mutable { dispatch(std::move(request)); });
}

void GtkShell::run_page_operation(const std::string& label, PageMessage message, std::shared_ptr<Responder> responder) {
  WebWindow* window = find(label);
  if (!window) {
    responder->reject(json_string_literal("malformed request"));
    return;
  }
  if (message.command == kChannelOpenMessage) {
    const nlohmann::json& args = message.args;
    const nlohmann::json* id = args.is_object() && args.contains("id") ? &args["id"] : nullptr;
    if (id == nullptr || !id->is_number_unsigned()) {
      responder->reject(json_string_literal("malformed request"));
      return;
    }
    window->page->opened.add(id->get<std::uint64_t>());
    responder->resolve("null");
    return;
  }
  run_shell_operation(*window, message.command, message.args, std::move(responder));
}

void GtkShell::run_shell_operation(WebWindow& window, const std::string& operation, const nlohmann::json& args,
                                   std::shared_ptr<Responder> responder) {
  if (hooks_.refuse_shell_operation) {
    if (auto refusal = hooks_.refuse_shell_operation(operation, window.spec.label)) {
      responder->reject(json_string_literal(*refusal));
      return;
    }
  }
  if (operation == "plugin:menu|popup") return popup_menu(window, args, std::move(responder));
  if (run_dialog(window.window, operation, args, responder, hooks_.save_path_chosen)) return;
  if (run_window_operation(window.window, window.minimised, operation, args, *responder)) return;
  responder->reject(json_string_literal("Command " + operation + " not found"));
}

}  // namespace lumvik
