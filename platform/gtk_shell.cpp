#include "platform/gtk_shell.h"

#include <libsoup/soup.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/native/shell/page_interface.h"
#include "platform/dialogs.h"
#include "platform/page_shell_script.h"

namespace lumvik {
namespace {

constexpr const char* kScheme = "lumvik";
constexpr const char* kPageOrigin = "lumvik://app";

std::string json_text(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

// A script that calls into the page's shell object and yields nothing.
std::string call_script(std::string_view method, const std::string& first, const std::string& second) {
  return "window.__lumvik && window.__lumvik." + std::string(method) + "(" + first + ", " + second + "); void 0";
}

// Runs a std::function once on the main loop.
gboolean run_posted(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}
void drop_posted(gpointer data) { delete static_cast<std::function<void()>*>(data); }

// The answer to one script message: returned to the page on the main loop, exactly once.
// A request dropped without an answer still gets one, so no page promise hangs.
class ScriptReply final : public Responder {
 public:
  ScriptReply(GtkShell& shell, std::string command, WebKitScriptMessageReply* reply, JSCContext* jsc)
      : shell_(shell), command_(std::move(command)), reply_(webkit_script_message_reply_ref(reply)),
        jsc_(JSC_CONTEXT(g_object_ref(jsc))) {}
  ~ScriptReply() override {
    if (!answered_.load()) finish("err", json_text("command " + command_ + " gave no answer"));
  }
  void resolve(std::string json_value) override { finish("ok", std::move(json_value)); }
  void reject(std::string json_error) override { finish("err", std::move(json_error)); }

 private:
  void finish(const char* key, std::string json) {
    if (answered_.exchange(true)) return;
    if (!nlohmann::json::accept(json)) {
      key = "err";
      json = json_text("command " + command_ + " answered with something that is not JSON");
    }
    std::string text = std::string("{\"") + key + "\":" + json + "}";
    WebKitScriptMessageReply* reply = reply_;
    JSCContext* jsc = jsc_;
    shell_.post_to_main([reply, jsc, text = std::move(text)] {
      JSCValue* value = jsc_value_new_string(jsc, text.c_str());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
      webkit_script_message_reply_unref(reply);
      g_object_unref(jsc);
    });
  }

  GtkShell& shell_;
  std::string command_;
  WebKitScriptMessageReply* reply_;
  JSCContext* jsc_;
  std::atomic<bool> answered_{false};
};

// --- signal trampolines ---

void on_scheme_request(WebKitURISchemeRequest* request, gpointer shell) {
  static_cast<GtkShell*>(shell)->serve(request);
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* binding = static_cast<std::pair<GtkShell*, WebKitWebView*>*>(data);
  return binding->first->on_script_message(binding->second, value, reply);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  std::string_view target = uri ? uri : "";
  std::string_view origin = kPageOrigin;
  bool own_page = target.starts_with(origin) && (target.size() == origin.size() || target[origin.size()] == '/');
  if (own_page) return FALSE;
  webkit_policy_decision_ignore(decision);  // the pages never leave the program's own scheme
  return TRUE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer window) {
  auto* web_window = static_cast<WebWindow*>(window);
  if (event == WEBKIT_LOAD_COMMITTED) web_window->page->generation.fetch_add(1);
}

struct WindowBinding {
  GtkShell* shell;
  WebWindow* window;
};

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
  auto* binding = static_cast<WindowBinding*>(data);
  return binding->shell->on_delete(*binding->window);
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  auto* binding = static_cast<WindowBinding*>(data);
  binding->shell->on_window_event(binding->window->spec.label, WindowEventKind::focus_gained);
  return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
  auto* binding = static_cast<WindowBinding*>(data);
  binding->shell->on_window_event(binding->window->spec.label, WindowEventKind::focus_lost);
  return FALSE;
}

gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
  auto* binding = static_cast<WindowBinding*>(data);
  WebWindow& window = *binding->window;
  if (event->width != window.width || event->height != window.height) {
    window.width = event->width;
    window.height = event->height;
    binding->shell->on_window_event(window.spec.label, WindowEventKind::resized);
  }
  return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* binding = static_cast<WindowBinding*>(data);
  if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
    binding->window->minimised = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    binding->shell->on_window_event(binding->window->spec.label, WindowEventKind::minimised_changed);
  }
  return FALSE;
}

void on_window_destroy(GtkWidget*, gpointer data) {
  auto* binding = static_cast<WindowBinding*>(data);
  binding->shell->on_destroyed(binding->window->spec.label);
}

void free_binding(gpointer data, GClosure*) { delete static_cast<WindowBinding*>(data); }
void free_view_binding(gpointer data, GClosure*) { delete static_cast<std::pair<GtkShell*, WebKitWebView*>*>(data); }

#ifdef LUMVIK_AUTOMATION
WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer shell) {
  return static_cast<GtkShell*>(shell)->automation_view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer shell) {
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), shell);
}
#endif

void on_evaluated(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<PageState>> counted(static_cast<std::shared_ptr<PageState>*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value) g_object_unref(value);
  if (error) g_error_free(error);
  if (*counted) (*counted)->in_flight.fetch_sub(1);
}

}  // namespace

GtkShell::GtkShell(ShellHooks hooks, GtkApplication* app) : hooks_(std::move(hooks)), app_(app) {}

void GtkShell::post_to_main(std::function<void()> fn) {
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(fn)), drop_posted);
}

void GtkShell::activate() {
  if (set_up_) {
    if (hooks_.second_launch) hooks_.second_launch();
    return;
  }
  set_up_ = true;
  // What draws the pages is learnt beside the start-up; the first page waits for it.
  renderer_ = std::async(std::launch::async, probe_gl_renderer).share();
  requests_ = std::make_unique<SerialWorker>("lumvik requests");

  // One context for every window, its website data (local storage) kept under the
  // application's data folder so that it lasts.
  std::string data_dir = std::string(g_get_user_data_dir()) + "/" + hooks_.application_id + "/webkit";
  std::string cache_dir = std::string(g_get_user_cache_dir()) + "/" + hooks_.application_id + "/webkit";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                                                   "base-cache-directory", cache_dir.c_str(),
                                                                   nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_register_uri_scheme(context_, kScheme, on_scheme_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
#ifdef LUMVIK_AUTOMATION
  webkit_web_context_set_automation_allowed(context_, TRUE);
  g_signal_connect(context_, "automation-started", G_CALLBACK(on_automation_started), this);
#endif

  // The windows keep the dark look whatever the desktop's theme.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);

  auto outcome = hooks_.setup ? hooks_.setup(*this) : Result<void>{};
  if (!outcome) {
    std::fprintf(stderr, "lumvik: start-up failed: %s\n", outcome.error().message.c_str());
    exit_status_ = 1;
    g_application_quit(G_APPLICATION(app_));
  }
}

void GtkShell::shutdown() {
  if (exited_) return;
  exited_ = true;
  if (hooks_.exit) hooks_.exit();
}

WebKitWebView* GtkShell::make_view(WebWindow& window, bool automation) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  std::string script = page_shell_script(window.spec.label, renderer_.valid() ? renderer_.get().name : std::string());
  WebKitUserScript* user_script =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, user_script);
  webkit_user_script_unref(user_script);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content, std::string(kScriptMessageHandler).c_str(), nullptr);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_webgl(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
#ifdef LUMVIK_AUTOMATION
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
#endif

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                            content, "settings", settings, "is-controlled-by-automation",
                                            automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  g_object_unref(content);

  std::string signal = "script-message-with-reply-received::" + std::string(kScriptMessageHandler);
  g_signal_connect_data(content, signal.c_str(), G_CALLBACK(lumvik::on_script_message),
                        new std::pair<GtkShell*, WebKitWebView*>(this, view), free_view_binding, GConnectFlags(0));
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &window);

  GdkRGBA background{((window.spec.background_rgba >> 24) & 0xFF) / 255.0,
                     ((window.spec.background_rgba >> 16) & 0xFF) / 255.0,
                     ((window.spec.background_rgba >> 8) & 0xFF) / 255.0, (window.spec.background_rgba & 0xFF) / 255.0};
  webkit_web_view_set_background_color(view, &background);
  return view;
}

Result<void> GtkShell::open_window(const WindowSpec& spec) {
  if (find(spec.label)) return fail("window " + spec.label + " already exists");
  auto owned = std::make_unique<WebWindow>();
  WebWindow& window = *owned;
  window.spec = spec;
  window.page = std::make_shared<PageState>();
  window.window = GTK_WINDOW(gtk_application_window_new(app_));
  if (!window.window) return fail("cannot create the window " + spec.label);
  gtk_window_set_title(window.window, spec.title.c_str());
  gtk_window_set_default_size(window.window, spec.width, spec.height);
  gtk_window_set_resizable(window.window, spec.resizable);
  gtk_window_set_decorated(window.window, spec.decorated);
  if (spec.min_width > 0 || spec.min_height > 0) {
    GdkGeometry hints{};
    hints.min_width = spec.min_width;
    hints.min_height = spec.min_height;
    gtk_window_set_geometry_hints(window.window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (spec.always_on_top) gtk_window_set_keep_above(window.window, TRUE);
  if (spec.all_workspaces) gtk_window_stick(window.window);
  window.view = make_view(window, automation_started_);
  gtk_container_add(GTK_CONTAINER(window.window), GTK_WIDGET(window.view));

  auto connect = [&](const char* signal, GCallback callback) {
    g_signal_connect_data(window.window, signal, callback, new WindowBinding{this, &window}, free_binding,
                          GConnectFlags(0));
  };
  connect("delete-event", G_CALLBACK(on_delete_event));
  connect("focus-in-event", G_CALLBACK(on_focus_in));
  connect("focus-out-event", G_CALLBACK(on_focus_out));
  connect("configure-event", G_CALLBACK(on_configure));
  connect("window-state-event", G_CALLBACK(on_window_state));
  connect("destroy", G_CALLBACK(on_window_destroy));

  {
    std::lock_guard lock(pages_mutex_);
    pages_[spec.label] = window.page;
  }
  windows_[spec.label] = std::move(owned);
  webkit_web_view_load_uri(window.view, (std::string(kPageOrigin) + spec.page).c_str());
  gtk_widget_show(GTK_WIDGET(window.view));
  if (spec.visible) gtk_window_present(window.window);
  return {};
}

// WebDriver asks for a view of its own: the main window gets a fresh view that
// automation controls, so the driven page is the real main page. Every other window gets
// one too (and every later window is made so), so that a test can switch to it.
WebKitWebView* GtkShell::automation_view() {
  WebWindow* main = find("main");
  if (!main) return nullptr;
  automation_started_ = true;
  for (auto& [label, window] : windows_) {
    if (webkit_web_view_is_controlled_by_automation(window->view)) continue;
    gtk_container_remove(GTK_CONTAINER(window->window), GTK_WIDGET(window->view));
    window->page->generation.fetch_add(1);
    window->view = make_view(*window, true);
    gtk_container_add(GTK_CONTAINER(window->window), GTK_WIDGET(window->view));
    gtk_widget_show(GTK_WIDGET(window->view));
    if (window.get() != main) webkit_web_view_load_uri(window->view, (std::string(kPageOrigin) + window->spec.page).c_str());
  }
  return main->view;
}

WebWindow* GtkShell::find(std::string_view label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

WebWindow* GtkShell::find(WebKitWebView* view) {
  for (auto& [label, window] : windows_) {
    if (window->view == view) return window.get();
  }
  return nullptr;
}

void GtkShell::serve(WebKitURISchemeRequest* request) {
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_PATH, nullptr);
  std::string host = uri && g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  char* decoded = uri ? g_uri_unescape_string(g_uri_get_path(uri), nullptr) : nullptr;
  std::string path = decoded ? decoded : "";
  g_free(decoded);
  if (uri) g_uri_unref(uri);

  PageResponse page;
  if (host != "app" || !decoded) {
    page.status = 404;
    page.content_type = "text/plain";
    std::string text = "not found";
    page.body.assign(text.begin(), text.end());
  } else {
    page = hooks_.serve_page(path);
  }
  GBytes* bytes = g_bytes_new(page.body.data(), page.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(page.body.size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(page.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, page.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!page.content_security_policy.empty()) {
    soup_message_headers_append(headers, "Content-Security-Policy", page.content_security_policy.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

bool GtkShell::on_script_message(WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply) {
  WebWindow* window = find(view);
  JSCContext* jsc = jsc_value_get_context(value);
  char* raw = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  nlohmann::json message = raw ? nlohmann::json::parse(raw, nullptr, false) : nlohmann::json();
  g_free(raw);
  std::string command = message.is_object() && message.contains("cmd") && message["cmd"].is_string()
                            ? message["cmd"].get<std::string>()
                            : std::string();
  auto responder = std::make_shared<ScriptReply>(*this, command, reply, jsc);
  if (!window || command.empty()) {
    responder->reject(json_text("malformed request"));
    return true;
  }
  nlohmann::json args = message.contains("args") ? message["args"] : nlohmann::json::object();
  if (command.starts_with("plugin:")) {
    run_shell_operation(*window, command, args, std::move(responder));
    return true;
  }
  CommandRequest request{window->spec.label, std::move(command), std::move(args), std::move(responder)};
  auto dispatch = hooks_.dispatch;
  requests_->post([dispatch, request = std::move(request)]() mutable { dispatch(std::move(request)); });
  return true;
}

void GtkShell::run_shell_operation(WebWindow& window, const std::string& operation, const nlohmann::json& args,
                                   std::shared_ptr<Responder> responder) {
  if (hooks_.refuse_shell_operation) {
    if (auto refusal = hooks_.refuse_shell_operation(operation, window.spec.label)) {
      responder->reject(json_text(*refusal));
      return;
    }
  }
  if (run_dialog(window.window, operation, args, responder)) return;
  if (operation == "plugin:window|set_title") {
    auto title = args.value("title", std::string());
    gtk_window_set_title(window.window, title.c_str());
  } else if (operation == "plugin:window|set_size") {
    gtk_window_resize(window.window, std::max(1, args.value("width", 1)), std::max(1, args.value("height", 1)));
  } else if (operation == "plugin:window|set_position") {
    gtk_window_move(window.window, args.value("x", 0), args.value("y", 0));
  } else if (operation == "plugin:window|show") {
    gtk_window_present(window.window);
  } else if (operation == "plugin:window|set_fullscreen") {
    if (args.value("fullscreen", false)) gtk_window_fullscreen(window.window);
    else gtk_window_unfullscreen(window.window);
  } else if (operation == "plugin:window|is_visible") {
    responder->resolve(gtk_widget_get_visible(GTK_WIDGET(window.window)) ? "true" : "false");
    return;
  } else if (operation == "plugin:window|is_minimized") {
    responder->resolve(window.minimised ? "true" : "false");
    return;
  } else if (operation == "plugin:window|is_focused") {
    responder->resolve(gtk_window_is_active(window.window) ? "true" : "false");
    return;
  } else if (operation == "plugin:window|is_fullscreen") {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window.window));
    bool full = gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN);
    responder->resolve(full ? "true" : "false");
    return;
  } else if (operation == "plugin:window|inner_size") {
    int width = 0, height = 0;
    gtk_window_get_size(window.window, &width, &height);
    responder->resolve(nlohmann::json{{"width", width}, {"height", height}}.dump());
    return;
  } else {
    responder->reject(json_text("Command " + operation + " not found"));
    return;
  }
  responder->resolve("null");
}

gboolean GtkShell::on_delete(WebWindow& window) {
  if (!hooks_.window_event) return FALSE;
  auto decision = hooks_.window_event({window.spec.label, WindowEventKind::close_requested});
  return decision == CloseDecision::prevent ? TRUE : FALSE;
}

void GtkShell::on_window_event(const std::string& label, WindowEventKind kind) {
  if (hooks_.window_event) hooks_.window_event({label, kind});
}

void GtkShell::on_destroyed(const std::string& label) {
  auto it = windows_.find(label);
  if (it == windows_.end()) return;
  it->second->page->gone.store(true);
  {
    std::lock_guard lock(pages_mutex_);
    pages_.erase(label);
  }
  auto owned = std::move(it->second);
  windows_.erase(it);
  on_window_event(label, WindowEventKind::destroyed);
  // The bindings of the destroyed window's signals still point at it until GTK drops
  // them after this handler; free it on the next turn of the loop.
  post_to_main([released = std::shared_ptr<WebWindow>(std::move(owned))] {});
}

void GtkShell::emit_all(std::string_view event, std::string payload_json) {
  if (!nlohmann::json::accept(payload_json)) return;
  post_to_main([this, script = call_script("emit", json_text(event), payload_json)] {
    for (auto& [label, window] : windows_) send_script(label, script, nullptr);
  });
}

void GtkShell::emit_to(std::string_view window, std::string_view event, std::string payload_json) {
  if (!nlohmann::json::accept(payload_json)) return;
  post_to_main([this, label = std::string(window), script = call_script("emit", json_text(event), payload_json)] {
    send_script(label, script, nullptr);
  });
}

void GtkShell::send(std::string_view label, std::string_view event, const std::string& payload_json) {
  if (!nlohmann::json::accept(payload_json)) return;
  send_script(label, call_script("emit", json_text(event), payload_json), nullptr);
}

void GtkShell::send_script(std::string_view label, const std::string& script, std::shared_ptr<PageState> counted) {
  WebWindow* window = find(label);
  if (!window) {
    if (counted) counted->in_flight.fetch_sub(1);
    return;
  }
  webkit_web_view_evaluate_javascript(window->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, on_evaluated,
                                      new std::shared_ptr<PageState>(std::move(counted)));
}

std::shared_ptr<ByteChannel> GtkShell::channel(std::string_view window, std::uint64_t channel_id) {
  std::shared_ptr<PageState> page;
  {
    std::lock_guard lock(pages_mutex_);
    auto it = pages_.find(window);
    if (it == pages_.end()) return nullptr;
    page = it->second;
  }
  return std::make_shared<PageChannel>(
      channel_id, std::move(page), [this, label = std::string(window)](std::string script, std::shared_ptr<PageState> page) {
        post_to_main([this, label, script = std::move(script), page = std::move(page)] { send_script(label, script, page); });
      });
}

bool GtkShell::exists(std::string_view label) { return find(label) != nullptr; }

std::optional<bool> GtkShell::is_visible(std::string_view label) {
  WebWindow* window = find(label);
  if (!window) return std::nullopt;
  return gtk_widget_get_visible(GTK_WIDGET(window->window)) != FALSE;
}

std::optional<bool> GtkShell::is_minimised(std::string_view label) {
  WebWindow* window = find(label);
  if (!window) return std::nullopt;
  return window->minimised;
}

void GtkShell::show(std::string_view label) {
  if (WebWindow* window = find(label)) gtk_widget_show(GTK_WIDGET(window->window));
}

void GtkShell::hide(std::string_view label) {
  if (WebWindow* window = find(label)) gtk_widget_hide(GTK_WIDGET(window->window));
}

void GtkShell::unminimise(std::string_view label) {
  if (WebWindow* window = find(label)) gtk_window_deiconify(window->window);
}

void GtkShell::focus(std::string_view label) {
  if (WebWindow* window = find(label)) gtk_window_present(window->window);
}

void GtkShell::close(std::string_view label) {
  if (WebWindow* window = find(label)) gtk_widget_destroy(GTK_WIDGET(window->window));
}

void GtkShell::quit(int status) {
  exit_status_ = status;
  g_application_quit(G_APPLICATION(app_));
}

// GTK has no reduce-transparency setting; its "reduce animations" switch
// (gtk-enable-animations off) is the nearest wish for a calmer, solid look.
std::string GtkShell::appearance_json() {
  gboolean animations = TRUE;
  g_object_get(gtk_settings_get_default(), "gtk-enable-animations", &animations, nullptr);
  nlohmann::ordered_json appearance;
  appearance["reduceTransparency"] = animations == FALSE;
  appearance["macos"] = nullptr;
  return appearance.dump();
}

}  // namespace lumvik
