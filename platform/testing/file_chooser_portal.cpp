// A stand-in file-chooser portal for the end-to-end tests: owns org.freedesktop.portal.Desktop
// on the session bus and answers org.freedesktop.portal.FileChooser's OpenFile and SaveFile
// as a user would (and the proxy resolver's lookups with no proxy), from lines the test writes
// on its standard input:
//   "choose <absolute path>"  picks that file
//   "cancel"                  closes the chooser
// Each answer serves one request, in order; a request waits until its answer is written. It
// prints "ready" once it owns the name and "asked <method> <title>" for each request. A program
// started with GTK_USE_PORTAL=1 shows its native choosers through it. Runs until SIGTERM or
// SIGINT, or until its input closes.
#include "bus_service.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

namespace {

constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="SaveFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.ProxyResolver">
    <method name="Lookup">
      <arg type="s" name="uri" direction="in"/>
      <arg type="as" name="proxies" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>)";

constexpr const char* kPath = "/org/freedesktop/portal/desktop";

struct Request {
  std::string sender;
  std::string handle;
};

GDBusConnection* bus = nullptr;
std::deque<Request> waiting;
std::deque<std::string> answers;

// The request object's path, as the caller computes it: its unique name without the colon,
// dots made underscores, then its token.
std::string handle_of(const char* sender, GVariant* options) {
  std::string name = sender[0] == ':' ? sender + 1 : sender;
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  const char* token = nullptr;
  if (!g_variant_lookup(options, "handle_token", "&s", &token)) token = "t";
  return std::string(kPath) + "/request/" + name + "/" + token;
}

// Answers waiting requests while answers are queued.
void answer_waiting() {
  while (!waiting.empty() && !answers.empty()) {
    const Request request = waiting.front();
    const std::string answer = answers.front();
    waiting.pop_front();
    answers.pop_front();
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    guint32 response = 1;  // cancelled
    if (answer.rfind("choose ", 0) == 0) {
      char* uri = g_filename_to_uri(answer.substr(7).c_str(), nullptr, nullptr);
      if (uri) {
        const char* uris[] = {uri, nullptr};
        g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
        response = 0;
        g_free(uri);
      }
    }
    g_dbus_connection_emit_signal(bus, request.sender.c_str(), request.handle.c_str(), "org.freedesktop.portal.Request",
                                  "Response", g_variant_new("(ua{sv})", response, &results), nullptr);
  }
}

void on_call(GDBusConnection* connection, const char* sender, const char*, const char* interface, const char* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  // A program told to use the portals asks them for its proxies too: it has none.
  if (g_strcmp0(interface, "org.freedesktop.portal.ProxyResolver") == 0) {
    const char* direct[] = {"direct://", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", direct));
    return;
  }
  bus = connection;
  const char* title = nullptr;
  GVariant* options = nullptr;
  g_variant_get(parameters, "(&s&s@a{sv})", nullptr, &title, &options);
  const std::string handle = handle_of(sender, options);
  g_variant_unref(options);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
  std::printf("asked %s %s\n", method, title);
  std::fflush(stdout);
  waiting.push_back({sender, handle});
  // The caller hears the reply before the response.
  g_idle_add(
      +[](gpointer) -> gboolean {
        answer_waiting();
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

GVariant* on_property(GDBusConnection*, const char*, const char*, const char*, const char*, GError**, gpointer) {
  return g_variant_new_uint32(3);
}

gboolean on_input(GIOChannel* channel, GIOCondition, gpointer loop) {
  gchar* line = nullptr;
  gsize length = 0;
  const GIOStatus status = g_io_channel_read_line(channel, &line, &length, nullptr, nullptr);
  if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
  }
  if (line) {
    std::string text(line, length);
    g_free(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) answers.push_back(text);
    answer_waiting();
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main() {
  return lumvik::testing::run_bus_service(
      {"file-chooser portal", "org.freedesktop.portal.Desktop", kPath, kInterface, {on_call, on_property, nullptr, {}}},
      [](GMainLoop* loop) {
        GIOChannel* input = g_io_channel_unix_new(0);
        g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), on_input, loop);
      });
}
