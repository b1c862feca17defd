#pragma once
// C++ callables where GLib, GTK and WebKit take a C function and a gpointer of user data:
// the callable is boxed on the heap with its own type, called through a typed thunk and
// freed by GLib when the connection or the call ends. No handler casts a gpointer back
// by hand.
//
//   connect_signal<gboolean(GtkWidget*, GdkEvent*)>(window, "delete-event",
//       [this, &state](GtkWidget*, GdkEvent*) { return on_delete(state); });

#include <glib-object.h>
#include <gio/gio.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace lumvik {

namespace g_callbacks_detail {

template <typename Signature>
struct Thunk;

// The C function of a callback whose last parameter is the user data.
template <typename R, typename... Args>
struct Thunk<R(Args...)> {
  template <typename Box>
  static R call(Args... args, gpointer data) {
    return (*static_cast<Box*>(data))(args...);
  }
};

template <typename Box>
void delete_box(gpointer data) {
  delete static_cast<Box*>(data);
}

template <typename Box>
void delete_box_with_closure(gpointer data, GClosure*) {
  delete static_cast<Box*>(data);
}

}  // namespace g_callbacks_detail

// Connects `handler` to `signal` of `instance`. Signature is the signal's C signature
// without its user data, e.g. void(WebKitWebView*, WebKitLoadEvent). The handler lives as
// long as the connection (until the instance is finalised or the handler disconnected).
template <typename Signature, typename Handler>
gulong connect_signal(gpointer instance, const char* signal, Handler handler) {
  using Box = std::decay_t<Handler>;
  using Thunk = g_callbacks_detail::Thunk<Signature>;
  return g_signal_connect_data(instance, signal, G_CALLBACK(&Thunk::template call<Box>), new Box(std::move(handler)),
                               &g_callbacks_detail::delete_box_with_closure<Box>, GConnectFlags(0));
}

// A C function, its user data and the data's GDestroyNotify, for registrations that keep
// a callback (WebKit's URI scheme handlers). Signature is as for connect_signal.
template <typename Function>
struct BoxedCallback {
  Function function;
  gpointer data;
  GDestroyNotify destroy;
};

template <typename Signature, typename Handler>
auto box_callback(Handler handler) {
  using Box = std::decay_t<Handler>;
  auto* function = &g_callbacks_detail::Thunk<Signature>::template call<Box>;
  return BoxedCallback<decltype(function)>{function, new Box(std::move(handler)),
                                           &g_callbacks_detail::delete_box<Box>};
}

// A GAsyncReadyCallback and its user data that run `handler(source, result)` once, then
// free it: pass both to an asynchronous call.
template <typename Handler>
std::pair<GAsyncReadyCallback, gpointer> once_ready(Handler handler) {
  using Box = std::decay_t<Handler>;
  GAsyncReadyCallback callback = [](GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Box> box(static_cast<Box*>(data));
    (*box)(source, result);
  };
  return {callback, new Box(std::move(handler))};
}

// Runs `fn` once on the default main context; callable from any thread. Dropped unrun
// (and freed) if the main loop never runs again.
inline void post_to_main_loop(std::function<void()> fn) {
  using Box = std::function<void()>;
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Box*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Box(std::move(fn)), &g_callbacks_detail::delete_box<Box>);
}

}  // namespace lumvik
