/*
 * Builds the JavaScript that connects a page with the native side, both the object installed in
 * the page and the calls made on it later. The object's source is a template whose markers are
 * replaced for each window by literals made here. Later calls are short scripts that reach the
 * same object by its global name, so they have an effect only in a page where the template ran
 * first. Text from outside enters either kind as a JSON literal, except event payloads, which
 * arrive as JSON already.
 */
#include "platform/page_shell_script.h"

#include <nlohmann/json.hpp>

#include "app/native/shell/page_interface.h"

namespace lumvik {
namespace {

// The upper-case markers in double underscores are placeholders, each used once, and
// page_shell_script must fill them all before the text is run. A second run in the same page
// returns early and keeps the existing listeners and channels. Emit walks a copy of the listener
// set, so a listener may remove itself while it runs, and a listener's error is thrown again from
// a timer so that the others still get the event.
constexpr std::string_view kScript = R"JS(
// window.__lumvik: the page's way to the native side of lumvik (see
// app/native/shell/page_interface.h for the full contract).
//   invoke(cmd, args) -> Promise: resolves with the command's value, rejects with its
//     error value as sent (a string or an object).
//   listen(event, fn) -> unlisten function.
//   openChannel(fn) -> "__CHANNEL__:<id>", to pass as a command argument; fn gets each
//     Uint8Array the native side sends on it.
//   window, platform: this page's window label and "linux".
//   renderer: the GL renderer the native side found drawing on this machine, or null.
//   emit(event, payload) and channel(id, base64) are called by the native side.
(() => {
  "use strict";
  if (window.__lumvik) return;
  const ipc = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ipc;
  const listeners = new Map();
  const channels = new Map();
  let nextChannel = 1;

  const report = (error) => setTimeout(() => { throw error; });

  const shell = {
    window: __LABEL__,
    platform: "linux",
    renderer: __RENDERER__,
    invoke(cmd, args) {
      let message;
      try {
        message = JSON.stringify({ cmd: String(cmd), args: args === undefined || args === null ? {} : args });
      } catch (error) {
        return Promise.reject(String(error && error.message ? error.message : error));
      }
      if (!ipc) return Promise.reject("the native shell is not reachable");
      // Refused here, before the web view copies it over to the native side.
      if (message.length > __MAX_REQUEST_CHARS__) return Promise.reject("malformed request: too long");
      return ipc.postMessage(message).then((reply) => {
        const outcome = JSON.parse(reply);
        if (Object.prototype.hasOwnProperty.call(outcome, "ok")) return outcome.ok;
        throw outcome.err;
      });
    },
    listen(event, fn) {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      const entry = (payload) => fn(payload);
      set.add(entry);
      return () => { set.delete(entry); };
    },
    openChannel(fn) {
      const id = nextChannel++;
      channels.set(id, fn);
      // Named to the native side before any command can carry it: requests keep their order.
      if (ipc) ipc.postMessage(JSON.stringify({ cmd: __CHANNEL_OPEN__, args: { id } })).catch(() => {});
      return __CHANNEL_PREFIX__ + id;
    },
    emit(event, payload) {
      const set = listeners.get(event);
      if (!set) return;
      for (const fn of [...set]) {
        try { fn(payload); } catch (error) { report(error); }
      }
    },
    channel(id, base64) {
      const fn = channels.get(id);
      if (!fn) return;
      let bytes;
      if (typeof Uint8Array.fromBase64 === "function") {
        bytes = Uint8Array.fromBase64(base64);
      } else {
        const text = atob(base64);
        bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      }
      try { fn(bytes); } catch (error) { report(error); }
    },
  };
  Object.defineProperty(window, "__lumvik", { value: Object.freeze(shell), writable: false, configurable: false });
})();
)JS";

// Replaces the first occurrence only. The marker must be in the script: otherwise find gives npos
// and replace throws std::out_of_range. The literal brings its own quotes, so the template has
// none around its markers.
void fill_in(std::string& script, std::string_view marker, std::string_view text) {
  script.replace(script.find(marker), marker.size(), json_string_literal(text));
}

// window.__lumvik && window.__lumvik.<method>(<arguments>); void 0
std::string shell_call(std::string_view method, std::string_view arguments) {
  // The && guard makes the call do nothing in a page without the object, and the closing void 0
  // makes the script's value undefined. A method "emit" with arguments "x", 1 ends in .emit("x",
  // 1); void 0.
  const std::string shell = "window." + std::string(kPageInterfaceGlobal);
  return shell + " && " + shell + "." + std::string(method) + "(" + std::string(arguments) + "); void 0";
}

}  // namespace

// The result includes the quotes, so a"b becomes "a\"b". The text must be valid UTF-8, because
// dump throws on stray bytes in its default mode.
std::string json_string_literal(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

std::string page_shell_script(std::string_view window_label, std::string_view renderer) {
  std::string script(kScript);
  fill_in(script, "__LABEL__", window_label);
  fill_in(script, "__CHANNEL_PREFIX__", kChannelRefPrefix);
  fill_in(script, "__CHANNEL_OPEN__", kChannelOpenMessage);
  // The driver's name is outside text: never let a stray byte stop the script being made.
  const std::string renderer_literal =
      renderer.empty() ? std::string("null")
                       : nlohmann::json(std::string(renderer)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Not done with fill_in, which would quote the literal again and turn null into the string
  // "null".
  script.replace(script.find("__RENDERER__"), std::string_view("__RENDERER__").size(), renderer_literal);
  const std::string_view max_marker = "__MAX_REQUEST_CHARS__";
  // Inserted as a bare number, since the script compares it with message.length. That counts
  // UTF-16 units, and text never has fewer UTF-8 bytes than units, so a message refused there is
  // over the limit in bytes too.
  script.replace(script.find(max_marker), max_marker.size(), std::to_string(kMaxRequestBytes));
  return script;
}

// The event name is quoted here but the payload is pasted in as it is, so it must already be one
// complete JSON value. An empty payload would leave a dangling comma and pass undefined to the
// listeners.
std::string page_emit_call(std::string_view event, std::string_view payload_json) {
  return shell_call("emit", json_string_literal(event) + ", " + std::string(payload_json));
}

}  // namespace lumvik
