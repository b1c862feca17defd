// The shell of the end-to-end tests' stand-in services on the session bus: owns a name,
// exports its interfaces at one path (one vtable serves them all), prints "ready" once the name is owned, and runs until
// SIGTERM or SIGINT (or until the loop it was handed is quit).
#pragma once

#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <cstdlib>

namespace lumvik::testing {

struct BusService {
  const char* program;  // for messages
  const char* name;
  const char* path;
  const char* interface_xml;
  GDBusInterfaceVTable vtable;
};

// Runs the service; `before_run` may add its own sources to the loop first.
inline int run_bus_service(const BusService& service, void (*before_run)(GMainLoop*) = nullptr) {
  static const BusService* running = &service;
  GError* error = nullptr;
  static GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(service.interface_xml, &error);
  if (!info) {
    std::fprintf(stderr, "%s: %s\n", service.program, error->message);
    return 1;
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  auto quit = +[](gpointer data) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    return G_SOURCE_REMOVE;
  };
  g_unix_signal_add(SIGTERM, quit, loop);
  g_unix_signal_add(SIGINT, quit, loop);
  if (before_run) before_run(loop);
  auto on_bus = +[](GDBusConnection* connection, const char*, gpointer) {
    for (GDBusInterfaceInfo** interface = info->interfaces; *interface; ++interface) {
      GError* failure = nullptr;
      if (!g_dbus_connection_register_object(connection, running->path, *interface, &running->vtable, nullptr, nullptr,
                                             &failure)) {
        std::fprintf(stderr, "%s: %s\n", running->program, failure->message);
        std::exit(1);
      }
    }
  };
  auto on_name = +[](GDBusConnection*, const char*, gpointer) {
    std::printf("ready\n");
    std::fflush(stdout);
  };
  auto on_name_lost = +[](GDBusConnection*, const char* name, gpointer) {
    std::fprintf(stderr, "%s: cannot own %s\n", running->program, name);
    std::exit(1);
  };
  g_bus_own_name(G_BUS_TYPE_SESSION, service.name, G_BUS_NAME_OWNER_FLAGS_NONE, on_bus, on_name, on_name_lost, nullptr,
                 nullptr);
  g_main_loop_run(loop);
  return 0;
}

}  // namespace lumvik::testing
