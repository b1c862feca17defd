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
#include <expected>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/native/shell/page_channel.h"
#include "app/native/shell/page_message.h"
#include "app/native/shell/shell_hooks.h"
#include "core/tasks/task_pool.h"
#include "platform/gl_probe.h"

namespace lumvik {

class ScriptReply;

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
  void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> fn) override;
  Result<BuiltMenu> install_app_menu(std::function<void(std::string)> on_choice) override;
  Result<void> create_menu_bar_item(std::function<void(std::string)> on_menu,
                                    std::function<void(bool)> host_changed) override;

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
  std::optional<bool> has_focus(std::string_view label) override;
  std::optional<ScreenRect> outer_rect(std::string_view label) override;
  void move(std::string_view label, int x, int y) override;
  std::optional<ScreenRect> work_area() override;

  // Evaluates a script in a window's page.
  void send_script(std::string_view label, const std::string& script);
  // Hands a channel message (as base64) to a window's page; `delivered` runs once the page ran
  // it, or at once when the window is gone.
  void send_channel_message(std::string_view label, std::uint64_t channel_id, const std::string& base64,
                            std::function<void()> delivered);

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
  // The menu's system items ("sys:quit", "sys:copy", ...), on the window that has focus.
  void run_system_item(std::string_view id);
  // A native pop-up menu at the pointer over the window's page (gtk_shell_menus.cpp).
  void popup_menu(WebWindow& window, const nlohmann::json& args, std::shared_ptr<Responder> responder);
  WebWindow* active_window();
  void run_shell_operation(WebWindow& window, const std::string& operation, const nlohmann::json& args,
                           std::shared_ptr<Responder> responder);
  // A page request once read (gtk_shell_requests.cpp): the shell's own operations on the
  // main loop, commands on the request thread. `on_main_loop` says where it runs now.
  void route_page_message(const std::string& window, std::expected<PageMessage, std::string> read,
                          std::shared_ptr<ScriptReply> responder, std::size_t message_bytes, bool on_main_loop);
  void run_page_operation(const std::string& window, PageMessage message, std::shared_ptr<Responder> responder);

  ShellHooks hooks_;
  GtkApplication* app_;
  WebKitWebContext* context_ = nullptr;
  std::map<std::string, std::unique_ptr<WebWindow>, std::less<>> windows_;
  std::mutex pages_mutex_;  // guards pages_ only
  std::map<std::string, std::shared_ptr<PageState>, std::less<>> pages_;
  std::unique_ptr<SerialWorker> requests_;
  std::shared_future<GlRenderer> renderer_;
  GtkWidget* popup_ = nullptr;                     // the page's pop-up menu now shown, if any
  std::shared_ptr<Responder> popup_responder_;      // answered with the pick, or null
  bool set_up_ = false;
  bool automation_started_ = false;  // views made from then on are controlled by automation
  bool exited_ = false;
  int exit_status_ = 0;
};

}  // namespace lumvik
