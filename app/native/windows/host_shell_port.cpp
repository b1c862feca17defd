/*
 * Passes the shell's requests on to a ShellHost. Events and channel lookups go straight to it,
 * while work on windows is posted to the main loop. Showing the main window and quitting return
 * without waiting; requests that need an answer go through ask_main, each with its own fallback.
 */
#include "app/native/windows/host_shell_port.h"

#include <chrono>
#include <future>

#include "app/native/windows/window_rules.h"

namespace lumvik {
namespace {

// Runs fn on the main loop and waits for its answer; after 2 s (the loop is busy or
// ending) the fallback answers instead, so a request never hangs.
template <typename T, typename Fn>
T ask_main(ShellHost& host, T fallback, Fn fn) {
  // Shared with the posted job, which may run only after the caller has given up and left. The
  // promise then still exists, and the late answer goes unread.
  auto answer = std::make_shared<std::promise<T>>();
  auto future = answer->get_future();
  host.post_to_main([answer, fn = std::move(fn)] { answer->set_value(fn()); });
  if (future.wait_for(std::chrono::seconds(2)) != std::future_status::ready) return fallback;
  return future.get();
}

}  // namespace

void HostShellPort::emit_all(std::string_view event, std::string payload_json) {
  host_.emit_all(event, std::move(payload_json));
}

void HostShellPort::emit_to(std::string_view window, std::string_view event, std::string payload_json) {
  host_.emit_to(window, event, std::move(payload_json));
}

std::shared_ptr<ByteChannel> HostShellPort::channel(std::string_view window, std::uint64_t channel_id) {
  return host_.channel(window, channel_id);
}

bool HostShellPort::stage_visible(std::string_view window) {
  // The label is copied into a string because the view's text may be gone when the job runs late.
  return ask_main(host_, false, [this, label = std::string(window)] { return lumvik::stage_visible(host_, label); });
}

void HostShellPort::show_main_window() {
  host_.post_to_main([this] { lumvik::show_main_window(host_); });
}

std::string HostShellPort::appearance_json() {
  return ask_main(host_, std::string(R"({"reduceTransparency":false,"macos":null})"),
                  [this] { return host_.appearance_json(); });
}

Result<void> HostShellPort::open_or_raise(const WindowSpec& spec) {
  // The error covers only the wait: a job already posted isn't withdrawn, so the window may still
  // open afterwards. It holds its own copy of spec for that.
  return ask_main(host_, Result<void>(fail("the window " + spec.label + " did not open in time")), [this, spec] {
    if (!host_.exists(spec.label)) return host_.open_window(spec);
    host_.unminimise(spec.label);
    host_.show(spec.label);
    host_.focus(spec.label);
    return Result<void>{};
  });
}

void HostShellPort::quit(int status) {
  host_.post_to_main([this, status] { host_.quit(status); });
}

}  // namespace lumvik
