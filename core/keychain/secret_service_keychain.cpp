#include <gio/gio.h>
#include <libsecret/secret.h>

#include "core/keychain/keychain.h"

namespace lumvik {
namespace {

constexpr const char* kSecretServiceName = "org.freedesktop.secrets";

// The attributes generic password items carry; the schema's own name is not matched, so
// items stored under another schema with the same two attributes are found too.
const SecretSchema* generic_password_schema() {
  static const SecretSchema schema = {
      "app.lumvik.GenericPassword",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// Whether a secret service runs in this session or can be started by the bus. Without a
// session bus, or with neither, there is nothing that could hold the item.
bool secret_service_present() {
  // Never start a bus of our own (autolaunch): without an address there is none.
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address) return false;
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  auto ask = [&](const char* method, GVariant* arguments) -> GVariant* {
    return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       method, arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  };
  bool present = false;
  if (GVariant* owned = ask("NameHasOwner", g_variant_new("(s)", kSecretServiceName))) {
    gboolean has_owner = FALSE;
    g_variant_get(owned, "(b)", &has_owner);
    present = has_owner;
    g_variant_unref(owned);
  }
  if (!present) {
    if (GVariant* names = ask("ListActivatableNames", nullptr)) {
      GVariantIter* iter = nullptr;
      const char* name = nullptr;
      g_variant_get(names, "(as)", &iter);
      while (g_variant_iter_next(iter, "&s", &name)) {
        if (g_strcmp0(name, kSecretServiceName) == 0) present = true;
      }
      g_variant_iter_free(iter);
      g_variant_unref(names);
    }
  }
  g_object_unref(bus);
  return present;
}

}  // namespace

KeychainDeletion SecretServiceKeychain::delete_generic_password(std::string_view service, std::string_view account) {
  if (!secret_service_present()) return KeychainDeletion::Absent;
  const std::string service_text(service);
  const std::string account_text(account);
  GError* error = nullptr;
  const gboolean removed = secret_password_clear_sync(generic_password_schema(), nullptr, &error, "service",
                                                      service_text.c_str(), "account", account_text.c_str(), nullptr);
  if (error) {
    g_error_free(error);
    return KeychainDeletion::Failed;
  }
  return removed ? KeychainDeletion::Deleted : KeychainDeletion::Absent;
}

}  // namespace lumvik
