/*
 * Runs the program's windows as GTK windows that each hold one WebKit view, and carries messages
 * from the native side to their pages. activate builds the shared web context and then calls the
 * setup hook; open_window, make_view and connect_window_signals bring a window up, and
 * on_destroyed takes it apart. The window records in windows_ are used on the main thread without
 * a lock, while pages_ is guarded by pages_mutex_. emit_all, emit_to and the channels therefore
 * hop to the main loop before they look up a window.
 */
#include "platform/gtk_shell.h"

#include <cstdio>
#include <cstring>
#include <future>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/native/shell/page_interface.h"
#include "core/base/base64.h"
#include "core/base/json_limits.h"
#include "core/dmx/dmx_message.h"
#include "platform/dialogs.h"
#include "platform/g_callbacks.h"
#include "platform/page_restarts.h"
#include "platform/page_scheme.h"
#include "platform/page_shell_script.h"
#include "platform/script_reply.h"
#include "platform/window_operations.h"

namespace lumvik {
namespace {

// The background of a view before its page paints, from 0xRRGGBBAA.
GdkRGBA rgba_of(std::uint32_t rgba) {
  // 0x336699FF gives 51/255 = 0.2 for red, 0.4 for green, 0.6 for blue and an alpha of 1.
  return {((rgba >> 24) & 0xFF) / 255.0, ((rgba >> 16) & 0xFF) / 255.0, ((rgba >> 8) & 0xFF) / 255.0,
          (rgba & 0xFF) / 255.0};
}

}  // namespace

GtkShell::GtkShell(ShellHooks hooks, GtkApplication* app) : hooks_(std::move(hooks)), app_(app) {}

void GtkShell::post_to_main(std::function<void()> fn) { post_to_main_loop(std::move(fn)); }

// GApplication activates the running instance again when the program is launched a second time, so
// only the first call sets things up and later ones go to the second_launch hook.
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
  // The context holds its own reference to the data manager, so the one made here is dropped.
  g_object_unref(data);
  const auto serve = box_callback<void(WebKitURISchemeRequest*)>(
      [this](WebKitURISchemeRequest* request) { serve_page_request(request, hooks_.serve_page); });
  // The scheme is registered before the setup hook runs, so a window opened there can load its
  // page. The boxed handler is freed through serve.destroy.
  webkit_web_context_register_uri_scheme(context_, kPageScheme, serve.function, serve.data, serve.destroy);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
  // Pages of the scheme count as a secure context, as https pages do, and the next call lets
  // cross-origin requests to the scheme take part in CORS.
  webkit_security_manager_register_uri_scheme_as_secure(security, kPageScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kPageScheme);
#ifdef LUMVIK_AUTOMATION
  webkit_web_context_set_automation_allowed(context_, TRUE);
  connect_signal<void(WebKitWebContext*, WebKitAutomationSession*)>(
      context_, "automation-started", [this](WebKitWebContext*, WebKitAutomationSession* session) {
        connect_signal<WebKitWebView*(WebKitAutomationSession*)>(
            session, "create-web-view", [this](WebKitAutomationSession*) { return automation_view(); });
      });
#endif

  // The windows keep the dark look whatever the desktop's theme.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);

  // Setup comes last because it is handed this shell: context_ and renderer_ must be ready before
  // it can open a window. Without a hook the start-up counts as successful.
  auto outcome = hooks_.setup ? hooks_.setup(*this) : Result<void>{};
  if (!outcome) {
    std::fprintf(stderr, "lumvik: start-up failed: %s\n", outcome.error().message.c_str());
    exit_status_ = 1;
    g_application_quit(G_APPLICATION(app_));
  }
}

void GtkShell::shutdown() {
  // The flag is set before the hook is called, so the hook runs once even if shutdown is called
  // again from inside it.
  if (exited_) return;
  exited_ = true;
  if (hooks_.exit) hooks_.exit();
}

WebKitWebView* GtkShell::make_view(WebWindow& window, bool automation) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // get() blocks until the probe has finished, which holds up the first view only; a shared future
  // gives its value again at once for later ones. The name is needed now because it is built into
  // the script.
  std::string script = page_shell_script(window.spec.label, renderer_.valid() ? renderer_.get().name : std::string());
  // Injected at document start, the script is in place before any script of the page runs, and
  // frames inside the page do not get it.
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

  // The context, the content manager and the automation flag can only be set while the view is
  // constructed. That is why automation_view builds new views instead of switching the old ones
  // over.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                            content, "settings", settings, "is-controlled-by-automation",
                                            automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  // The view keeps its own reference, so content is still valid for the signal connected below.
  g_object_unref(content);

  // The detail after "::" limits the signal to messages sent to the handler registered under that
  // name above.
  const std::string signal = "script-message-with-reply-received::" + std::string(kScriptMessageHandler);
  connect_signal<gboolean(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*)>(
      content, signal.c_str(), [this, view](WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply) {
        return on_script_message(view, value, reply) ? TRUE : FALSE;
      });
  connect_signal<gboolean(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType)>(
      view, "decide-policy", [](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
        return keep_view_on_own_pages(decision, type) ? TRUE : FALSE;
      });
  // Returning null refuses the new window when a page asks for one, for example with window.open.
  connect_signal<GtkWidget*(WebKitWebView*, WebKitNavigationAction*)>(
      view, "create", [](WebKitWebView*, WebKitNavigationAction*) -> GtkWidget* { return nullptr; });
  connect_signal<void(WebKitWebView*, WebKitLoadEvent)>(
      view, "load-changed", [page = window.page](WebKitWebView*, WebKitLoadEvent event) {
        // A commit is the moment a new document replaces the old one, reloads included, so the
        // count tells one document of the window from the next. The handler shares ownership of
        // the page state and does not depend on the window record.
        if (event == WEBKIT_LOAD_COMMITTED) page->generation.fetch_add(1);
      });
  // A web process that crashes (in the software GL driver, for one) would leave the window
  // blank: its page is loaded again, as a crashed page's Reload would.
  connect_signal<void(WebKitWebView*, WebKitWebProcessTerminationReason)>(
      view, "web-process-terminated",
      [label = window.spec.label, restarts = std::make_shared<PageRestarts>()](WebKitWebView* ended,
                                                                               WebKitWebProcessTerminationReason reason) {
        // An end the program asked for itself is not a crash and does not count towards the
        // restarts. The counter belongs to this view alone, so one window's crashes do not use up
        // another's.
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
        const bool again = restarts->allow(PageRestarts::Clock::now());
        std::fprintf(stderr, "lumvik: the page of the %s window ended (%s)%s\n", label.c_str(),
                     reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "out of memory" : "crashed",
                     again ? "; loading it again" : "; it ended too often to load it again");
        if (again) webkit_web_view_reload(ended);
      });

  const GdkRGBA background = rgba_of(window.spec.background_rgba);
  webkit_web_view_set_background_color(view, &background);
  return view;
}

Result<void> GtkShell::open_window(const WindowSpec& spec) {
  // The label is the key of both windows_ and pages_, so a second window under the same one would
  // replace the first's records while its signals still pointed at them.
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
  // The application menu bar belongs to the editor window alone.
  gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window.window), spec.label == "main");
  if (spec.centred) gtk_window_set_position(window.window, GTK_WIN_POS_CENTER);
  if (spec.always_on_top) gtk_window_set_keep_above(window.window, TRUE);
  if (spec.all_workspaces) gtk_window_stick(window.window);
  // make_view reads the spec and the page state from the record, so both are filled in before this
  // call.
  window.view = make_view(window, automation_started_);
  gtk_container_add(GTK_CONTAINER(window.window), GTK_WIDGET(window.view));

  // Some handlers keep a reference to this record. It lives on the heap, so moving its owner into
  // windows_ below does not change its address.
  connect_window_signals(window);

  {
    // The page is listed before it starts to load, so channel() can find it as soon as the page
    // opens one.
    std::lock_guard lock(pages_mutex_);
    pages_[spec.label] = window.page;
  }
  windows_[spec.label] = std::move(owned);
  webkit_web_view_load_uri(window.view, (std::string(kPageOrigin) + spec.page).c_str());
  // The view is shown even when the window stays hidden, so that a later show() of the window
  // alone is enough to reveal the page.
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
  // Set before the loop so that open_window also makes its later views controllable.
  automation_started_ = true;
  for (auto& [label, window] : windows_) {
    // A view that is already controlled is kept, so a further request does not throw away the page
    // being driven.
    if (webkit_web_view_is_controlled_by_automation(window->view)) continue;
    // Taking the old view out drops the container's reference to it, so window->view must not be
    // used again until make_view has replaced it.
    gtk_container_remove(GTK_CONTAINER(window->window), GTK_WIDGET(window->view));
    // The old document ends here without a commit in its view, so the count is raised by hand.
    window->page->generation.fetch_add(1);
    window->view = make_view(*window, true);
    gtk_container_add(GTK_CONTAINER(window->window), GTK_WIDGET(window->view));
    gtk_widget_show(GTK_WIDGET(window->view));
    // A fresh view for the main window is handed to the session without a page loaded; the other
    // windows load theirs again.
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

// The window's events, each told to the program by its label (the window record outlives
// its signals: it is freed a turn of the loop after "destroy").
void GtkShell::connect_window_signals(WebWindow& window) {
  const std::string label = window.spec.label;
  const auto tell = [this, label](WindowEventKind kind) { on_window_event(label, kind); };
  connect_signal<gboolean(GtkWidget*, GdkEvent*)>(window.window, "delete-event",
                                                   [this, &window](GtkWidget*, GdkEvent*) { return on_delete(window); });
  // FALSE lets GTK go on with its own handling of the event; the handlers below do the same.
  connect_signal<gboolean(GtkWidget*, GdkEvent*)>(window.window, "focus-in-event", [tell](GtkWidget*, GdkEvent*) {
    tell(WindowEventKind::focus_gained);
    return FALSE;
  });
  connect_signal<gboolean(GtkWidget*, GdkEvent*)>(window.window, "focus-out-event", [tell](GtkWidget*, GdkEvent*) {
    tell(WindowEventKind::focus_lost);
    return FALSE;
  });
  connect_signal<gboolean(GtkWidget*, GdkEventConfigure*)>(
      window.window, "configure-event", [tell, &window](GtkWidget*, GdkEventConfigure* event) {
        // GTK sends this event for moves as well, so only a real change of size is passed on: a
        // window dragged at 800 by 600 tells nothing.
        if (event->width != window.width || event->height != window.height) {
          window.width = event->width;
          window.height = event->height;
          tell(WindowEventKind::resized);
        }
        return FALSE;
      });
  connect_signal<gboolean(GtkWidget*, GdkEventWindowState*)>(
      window.window, "window-state-event", [tell, &window](GtkWidget*, GdkEventWindowState* event) {
        // Maximising and other state changes arrive through the same signal; the mask picks out
        // those that touch the minimised state. The stored flag is what is_minimised answers from.
        if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
          window.minimised = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
          tell(WindowEventKind::minimised_changed);
        }
        return FALSE;
      });
  connect_signal<void(GtkWidget*)>(window.window, "destroy", [this, label](GtkWidget*) { on_destroyed(label); });
}

gboolean GtkShell::on_delete(WebWindow& window) {
  // FALSE lets GTK destroy the window, which then leads to on_destroyed; TRUE keeps it open.
  // Without a hook nothing can object, so the window closes.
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
  // Channels may still share this page state after the window has gone, and the flag is how they
  // can tell.
  it->second->page->gone.store(true);
  {
    std::lock_guard lock(pages_mutex_);
    pages_.erase(label);
  }
  // The record leaves both maps before the hook hears of it, so during "destroyed" exists() is
  // already false and the label is free again. label is the signal handler's own copy and not the
  // map's key, so it survives the erase.
  auto owned = std::move(it->second);
  windows_.erase(it);
  on_window_event(label, WindowEventKind::destroyed);
  // The bindings of the destroyed window's signals still point at it until GTK drops
  // them after this handler; free it on the next turn of the loop.
  post_to_main([released = std::shared_ptr<WebWindow>(std::move(owned))] {});
}

void GtkShell::emit_all(std::string_view event, std::string payload_json) {
  // The payload goes into a script that the page evaluates, so text that is not valid JSON is
  // dropped without a word to the caller.
  if (!nlohmann::json::accept(payload_json)) return;
  // The script is built once on the calling thread, and the set of windows is read only when the
  // main loop gets to it, so windows opened meanwhile receive the event too.
  post_to_main([this, script = page_emit_call(event, payload_json)] {
    for (auto& [label, window] : windows_) send_script(label, script);
  });
}

void GtkShell::emit_to(std::string_view window, std::string_view event, std::string payload_json) {
  if (!nlohmann::json::accept(payload_json)) return;
  // The label is copied because the caller's view of it may be gone by the time the main loop runs
  // this.
  post_to_main([this, label = std::string(window), script = page_emit_call(event, payload_json)] {
    send_script(label, script);
  });
}

// Unlike emit_to, this looks up the window at once instead of posting, so it must be called on the
// main thread. It can overtake events that are still waiting in the loop.
void GtkShell::send(std::string_view label, std::string_view event, const std::string& payload_json) {
  if (!nlohmann::json::accept(payload_json)) return;
  send_script(label, page_emit_call(event, payload_json));
}

void GtkShell::send_script(std::string_view label, const std::string& script) {
  WebWindow* window = find(label);
  if (!window) return;
  const auto [on_evaluated, data] = once_ready([](GObject* view, GAsyncResult* result) {
    GError* error = nullptr;
    // The result has to be collected to be released. A script that threw or a page that has gone
    // gives an error and no value, and both are discarded because nobody waits for the outcome.
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
  });
  webkit_web_view_evaluate_javascript(window->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, on_evaluated, data);
}

// A function of one constant body, called with the message as its argument: the page's engine
// compiles it once, where a script of its own for every message was parsed and compiled anew.
void GtkShell::send_channel_message(std::string_view label, std::uint64_t channel_id, const std::string& base64,
                                    std::function<void()> delivered) {
  WebWindow* window = find(label);
  if (!window) {
    // The sender is told even though nothing was sent; otherwise it would wait for this message
    // for ever.
    delivered();
    return;
  }
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  // A JavaScript number is a double, which holds whole ids exactly up to 2^53.
  g_variant_builder_add(&builder, "{sv}", "id", g_variant_new_double(static_cast<double>(channel_id)));
  g_variant_builder_add(&builder, "{sv}", "bytes", g_variant_new_string(base64.c_str()));
  // The builder gives a floating reference; sinking it makes it ours, to be dropped once the call
  // below has been started.
  GVariant* arguments = g_variant_ref_sink(g_variant_builder_end(&builder));
  const auto [on_called, data] = once_ready([delivered = std::move(delivered)](GObject* view, GAsyncResult* result) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
    // This also runs when the call failed, so an error in the page does not hold back later
    // messages.
    delivered();
  });
  webkit_web_view_call_async_javascript_function(window->view, kPageChannelFunction.data(),
                                                 static_cast<gssize>(kPageChannelFunction.size()), arguments, nullptr,
                                                 nullptr, nullptr, on_called, data);
  g_variant_unref(arguments);
}

std::shared_ptr<ByteChannel> GtkShell::channel(std::string_view window, std::uint64_t channel_id) {
  std::shared_ptr<PageState> page;
  {
    std::lock_guard lock(pages_mutex_);
    auto it = pages_.find(window);
    if (it == pages_.end()) return nullptr;
    // The state is shared out under the lock and used after it, so it stays alive even if
    // on_destroyed erases the entry in between.
    page = it->second;
  }
  if (!page->opened.has(channel_id)) return nullptr;  // never opened by the page
  // Every channel a page opens carries DMX messages: what waits is merged by universe.
  return std::make_shared<PageChannel>(
      std::move(page), merge_dmx_messages,
      [this, label = std::string(window), channel_id](std::span<const std::uint8_t> message, std::function<void()> delivered) {
        // The bytes are only borrowed for this call, so they are encoded before the hop, which
        // also keeps that work off the main loop. The window is looked up by label again on
        // arrival, so one closed in the meantime is only reported as delivered.
        post_to_main([this, label, channel_id, base64 = encode_base64(message), delivered = std::move(delivered)]() mutable {
          send_channel_message(label, channel_id, base64, std::move(delivered));
        });
      });
}

bool GtkShell::exists(std::string_view label) { return find(label) != nullptr; }

std::optional<bool> GtkShell::is_visible(std::string_view label) {
  WebWindow* window = find(label);
  // An unknown window gives no value, which keeps it apart from a window that exists but is
  // hidden.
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
  // Presenting also shows a hidden window and raises it, where show() alone does not ask for
  // focus.
  if (WebWindow* window = find(label)) gtk_window_present(window->window);
}

void GtkShell::close(std::string_view label) {
  // Destroying directly sends no "delete-event", so the close_requested hook is not asked and
  // cannot prevent it; on_destroyed still runs.
  if (WebWindow* window = find(label)) gtk_widget_destroy(GTK_WIDGET(window->window));
}

void GtkShell::quit(int status) {
  // The status is stored first, so it is in place when the main loop ends.
  exit_status_ = status;
  g_application_quit(G_APPLICATION(app_));
}

// GTK has no reduce-transparency setting; its "reduce animations" switch
// (gtk-enable-animations off) is the nearest wish for a calmer, solid look.
std::string GtkShell::appearance_json() {
  gboolean animations = TRUE;
  g_object_get(gtk_settings_get_default(), "gtk-enable-animations", &animations, nullptr);
  nlohmann::ordered_json appearance;
  // The setting is a gboolean, an int in C; the comparison makes it a JSON true or false instead
  // of a number, and turns it round: animations off gives true.
  appearance["reduceTransparency"] = animations == FALSE;
  appearance["macos"] = nullptr;
  return appearance.dump();
}

}  // namespace lumvik
