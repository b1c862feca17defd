#pragma once
// The application context: everything the shell needs to know before it opens a window,
// compiled in and never changed at run time. The build's outside-service settings
// (build_settings.h) are empty by default, which turns those features off.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/native/config/asset_table.h"
#include "app/native/shell/shell_host.h"

namespace lumvik {

struct ProductInfo {
  std::string name;         // "lumvik"
  std::string version;      // kAppVersion
  int version_major = 0;
  int version_minor = 0;
  int version_patch = 0;
  std::string description;  // "lumvik — 3D visualizer for SoundSwitch light shows"
  std::string package_name;
};

// The updater's plug-in entry; present only when the build names both.
struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string public_key;
};

// Addresses and keys of the outside services; each empty unless the build sets it.
struct OutsideServices {
  std::string analytics_host;
  std::string analytics_key;
  std::string crash_report_dsn;
  std::string gdtf_share_url;
  std::string assistant_url;
  std::string ca_file;  // a test build's certificate authority for the services above, else empty
};

struct AppContext {
  ProductInfo product;
  std::string identifier;    // "app.lumvik"
  std::string product_name;  // "lumvik": the recordings root's folder
  std::vector<WindowSpec> windows;  // the configured windows: only "main"
  std::string security_policy;
  std::optional<UpdaterConfig> updater;
  OutsideServices services;
  const AssetTable* assets = nullptr;

  const WindowSpec* window(std::string_view label) const;
};

// Built once at start from constants; the asset table is the caller's.
AppContext build_generated_context(const AssetTable& assets);

}  // namespace lumvik
