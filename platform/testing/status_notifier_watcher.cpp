// A stand-in status-notifier host for the end-to-end tests: owns
// org.kde.StatusNotifierWatcher on the session bus, says a host is there, and prints one
// line "item <bus name> <object path>" for every item that registers, so that a test can
// reach the item's exported menu. Runs until it is sent SIGTERM or SIGINT.
#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kInterface = R"(
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)";

constexpr const char* kPath = "/StatusNotifierWatcher";

std::vector<std::string> items;

void on_call(GDBusConnection* connection, const char* sender, const char*, const char* interface, const char* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
    const char* service = nullptr;
    g_variant_get(parameters, "(&s)", &service);
    // An item names either its object path (on the caller's connection) or a bus name.
    const bool is_path = service[0] == '/';
    const std::string name = is_path ? sender : service;
    const std::string path = is_path ? service : "/StatusNotifierItem";
    items.push_back(name + path);
    std::printf("item %s %s\n", name.c_str(), path.c_str());
    std::fflush(stdout);
    g_dbus_connection_emit_signal(connection, nullptr, kPath, interface, "StatusNotifierItemRegistered",
                                  g_variant_new("(s)", (name + path).c_str()), nullptr);
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* on_property(GDBusConnection*, const char*, const char*, const char*, const char* property, GError**, gpointer) {
  if (g_strcmp0(property, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
  if (g_strcmp0(property, "ProtocolVersion") == 0) return g_variant_new_int32(0);
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
  for (const std::string& item : items) g_variant_builder_add(&list, "s", item.c_str());
  return g_variant_builder_end(&list);
}

const GDBusInterfaceVTable kVTable{on_call, on_property, nullptr, {}};

void on_bus(GDBusConnection* connection, const char*, gpointer data) {
  auto* info = static_cast<GDBusNodeInfo*>(data);
  GError* error = nullptr;
  if (!g_dbus_connection_register_object(connection, kPath, info->interfaces[0], &kVTable, nullptr, nullptr, &error)) {
    std::fprintf(stderr, "status-notifier watcher: %s\n", error->message);
    std::exit(1);
  }
}

void on_name(GDBusConnection*, const char*, gpointer) {
  std::printf("ready\n");
  std::fflush(stdout);
}

void on_name_lost(GDBusConnection*, const char* name, gpointer) {
  std::fprintf(stderr, "status-notifier watcher: cannot own %s\n", name);
  std::exit(1);
}

}  // namespace

int main() {
  GError* error = nullptr;
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kInterface, &error);
  if (!info) {
    std::fprintf(stderr, "status-notifier watcher: %s\n", error->message);
    return 1;
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  auto quit = +[](gpointer data) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    return G_SOURCE_REMOVE;
  };
  g_unix_signal_add(SIGTERM, quit, loop);
  g_unix_signal_add(SIGINT, quit, loop);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE, on_bus, on_name,
                 on_name_lost, info, nullptr);
  g_main_loop_run(loop);
  return 0;
}
