#pragma once
// GtkShell: the ShellHost on GTK 3 + WebKitGTK 4.1. One GtkWindow + WebKitWebView per
// window, one shared WebKitWebContext, pages from the lumvik:// scheme, commands through
// the "ipc" script-message handler onto one ordered request thread.
//
// Threads: everything that touches GTK or WebKit runs on the main thread; other threads
// reach it only through post_to_main. The pages map is the one structure read from other
// threads (channels), behind its own mutex. Serving pages, answering requests, window
// operations and dialogs live in files of their own beside this one.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/native/shell/page_channel.h"
#include "app/native/shell/shell_hooks.h"
#include "core/tasks/task_pool.h"
#include "platform/gl_probe.h"

namespace lumvik {

struct WebWindow {
  WindowSpec spec;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  std::shared_ptr<PageState> page;
  int width = 0;
  int height = 0;
  bool minimised = false;
};

class GtkShell final : public ShellHost {
 public:
  GtkShell(ShellHooks hooks, GtkApplication* app);
  ~GtkShell() override = default;  // never destroyed: it lives until the process ends

  // GApplication "activate": the first one sets up, later ones are second launches.
  void activate();
  void shutdown();
  int exit_status() const { return exit_status_; }

  // ShellHost
  void post_to_main(std::function<void()> fn) override;
  void emit_all(std::string_view event, std::string payload_json) override;
  void emit_to(std::string_view window, std::string_view event, std::string payload_json) override;
  std::shared_ptr<ByteChannel> channel(std::string_view window, std::uint64_t channel_id) override;
  Result<void> open_window(const WindowSpec& spec) override;

  // WindowHost (main thread)
  bool exists(std::string_view label) override;
  std::optional<bool> is_visible(std::string_view label) override;
  std::optional<bool> is_minimised(std::string_view label) override;
  void show(std::string_view label) override;
  void hide(std::string_view label) override;
  void unminimise(std::string_view label) override;
  void focus(std::string_view label) override;
  void close(std::string_view label) override;
  void send(std::string_view label, std::string_view event, const std::string& payload_json) override;
  void quit(int status) override;
  std::string appearance_json() override;

  // Evaluates a script in a window's page; `counted` (may be null) is the page whose
  // in-flight count drops when the evaluation ends.
  void send_script(std::string_view label, const std::string& script, std::shared_ptr<PageState> counted);

 private:
  // Signal handlers (main thread).
  bool on_script_message(WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply);
  gboolean on_delete(WebWindow& window);
  void on_window_event(const std::string& label, WindowEventKind kind);
  void on_destroyed(const std::string& label);
  WebKitWebView* automation_view();

  WebKitWebView* make_view(WebWindow& window, bool automation);
  void connect_window_signals(WebWindow& window);
  WebWindow* find(std::string_view label);
  WebWindow* find(WebKitWebView* view);
  void run_shell_operation(WebWindow& window, const std::string& operation, const nlohmann::json& args,
                           std::shared_ptr<Responder> responder);

  ShellHooks hooks_;
  GtkApplication* app_;
  WebKitWebContext* context_ = nullptr;
  std::map<std::string, std::unique_ptr<WebWindow>, std::less<>> windows_;
  std::mutex pages_mutex_;  // guards pages_ only
  std::map<std::string, std::shared_ptr<PageState>, std::less<>> pages_;
  std::unique_ptr<SerialWorker> requests_;
  std::shared_future<GlRenderer> renderer_;
  bool set_up_ = false;
  bool automation_started_ = false;  // views made from then on are controlled by automation
  bool exited_ = false;
  int exit_status_ = 0;
};

}  // namespace lumvik
