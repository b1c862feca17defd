#pragma once
// The page-side shell interface: the script the shell injects at document start into
// every page it shows (platform/web/page_shell.js). The web side's bridge module is the
// only code that uses it. A page detects "inside the shell" by window.__lumvik.
//
//   window.__lumvik.window : "main" | "mini" | "settings"   this page's window label
//   window.__lumvik.platform : "linux"
//   window.__lumvik.renderer : string | null   the GL renderer that draws the pages on this
//       machine as the shell found it at start (WebKit masks the name a page reads), or null
//   window.__lumvik.invoke(cmd: string, args?: object): Promise<unknown>
//       Runs a native command (or a shell operation named "plugin:<plugin>|<op>", e.g.
//       "plugin:dialog|open"). Resolves with the command's value, JSON-decoded (null when
//       it has none); rejects with the command's error value exactly as sent: a string,
//       or an object such as {kind, message} or {code, message}. Requests are delivered to
//       the native side in the order invoke was called.
//   window.__lumvik.listen(event: string, handler: (payload: unknown) => void): () => void
//       Adds a handler for a native event ("lumvik://status", ...) and returns the
//       function that removes it. A page receives events sent to every window and those
//       sent to its own window label.
//   window.__lumvik.openChannel(onMessage: (bytes: Uint8Array) => void): string
//       Makes a byte channel. Pass the returned value, unchanged, as a command argument
//       (it is the text "__CHANNEL__:<id>", the only form a command takes); each binary
//       message the native side sends on it is handed to onMessage, in order. One message
//       is on its way at a time: those sent meanwhile wait merged into one (each universe's
//       newest values), so a slow page gets fewer messages, never a queue. openChannel tells
//       the native side the id (the message "plugin:channel|open" {id}) before any command
//       can name it; a command naming an id the page never opened is refused.
//   Called by the native side only (the calls are built by platform/page_shell_script.h):
//   window.__lumvik.emit(event: string, payload: unknown): void
//   window.__lumvik.channel(id: number, base64: string): void   (called as a function of
//       one constant body, its arguments `id` and `bytes`)
//
// Shell operations the pages may invoke (subject to the permission table):
//   "plugin:dialog|open"  {multiple?, directory?, filters?: [{name, extensions}], title?,
//                          defaultPath?, canCreateDirectories?} -> path | null
//   "plugin:dialog|save"  {defaultPath?, filters?, title?} -> path | null
//   "plugin:dialog|message" {message, title?, kind?} -> null

#include <cstddef>
#include <string_view>

namespace lumvik {

inline constexpr std::string_view kPageInterfaceGlobal = "__lumvik";
inline constexpr std::string_view kScriptMessageHandler = "ipc";
// A byte channel's reference as a command argument: this prefix, then the decimal id.
inline constexpr std::string_view kChannelRefPrefix = "__CHANNEL__:";
// The message by which a page's openChannel names its new channel to the native side.
inline constexpr std::string_view kChannelOpenMessage = "plugin:channel|open";
// The most a page sends in one request (a show document of the largest size with room to
// spare): a longer one is refused before it is parsed.
inline constexpr std::size_t kMaxRequestBytes = 80 * 1024 * 1024;

}  // namespace lumvik
