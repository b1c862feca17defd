/*
 * Turns a command's outcome into one JSON text for the page's waiting reply. Every answer, the
 * destructor's fallback included, passes through finish, which builds the text on the calling
 * thread and leaves the reply itself to the main loop.
 */
#include "platform/script_reply.h"

#include <nlohmann/json.hpp>

#include "core/base/utf8_text.h"
#include "platform/g_callbacks.h"
#include "platform/page_shell_script.h"

namespace lumvik {

ScriptReply::ScriptReply(std::string command, WebKitScriptMessageReply* reply, JSCContext* jsc)
    : command_(quoted_prefix(command)), reply_(webkit_script_message_reply_ref(reply)), jsc_(JSC_CONTEXT(g_object_ref(jsc))) {}

void ScriptReply::name_command(const std::string& command) { command_ = quoted_prefix(command); }

ScriptReply::~ScriptReply() {
  if (!answered_.load()) finish("err", json_string_literal("command " + command_ + " gave no answer"));
}

void ScriptReply::finish(const char* key, std::string json) {
  // The swap lets one caller through, so the references taken in the constructor are dropped once.
  if (answered_.exchange(true)) return;
  if (!nlohmann::json::accept(json)) {
    key = "err";
    json = json_string_literal("command " + command_ + " answered with something that is not JSON");
  }
  std::string text = std::string("{\"") + key + "\":" + json + "}";
  // Captures the pointers rather than this, which may be destroyed before the job runs.
  post_to_main_loop([reply = reply_, jsc = jsc_, text = std::move(text)] {
    JSCValue* value = jsc_value_new_string(jsc, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    webkit_script_message_reply_unref(reply);
    g_object_unref(jsc);
  });
}

}  // namespace lumvik
