/*
 * Builds the application context from constants and the build's settings, and looks up a
 * configured window by its label. The context keeps only the address of the caller's asset table,
 * so the table must outlive it.
 */
#include "app/native/config/app_config.h"

#include "app/native/config/build_settings.h"
#include "core/base/version.h"

namespace lumvik {

// The result points into the windows vector and becomes invalid when that vector grows or the
// context is destroyed; an unknown label gives null.
const WindowSpec* AppContext::window(std::string_view label) const {
  for (const auto& entry : windows) {
    if (entry.label == label) return &entry;
  }
  return nullptr;
}

AppContext build_generated_context(const AssetTable& assets) {
  AppContext context;
  context.product = ProductInfo{"lumvik", std::string(kAppVersion), kAppVersionMajor, kAppVersionMinor, kAppVersionPatch,
                                "lumvik \u2014 3D visualizer for SoundSwitch light shows", "lumvik-app"};
  context.identifier = "app.lumvik";
  context.product_name = "lumvik";

  WindowSpec main;
  main.label = "main";
  main.page = "/index.html";
  main.title = "lumvik";
  main.width = 1280;
  main.height = 720;
  main.min_width = 960;
  main.min_height = 620;
  main.background_rgba = 0x0D0E12FF;
  main.dark = true;
  context.windows.push_back(main);

  // Scripts get their own directive when a page is served ('self' plus the hashes).
  context.security_policy =
      "default-src 'self' ipc: http://ipc.localhost; style-src 'self' 'unsafe-inline'; img-src 'self' data:";

  std::string endpoint = build_settings::kUpdateEndpoint;
  std::string key = build_settings::kUpdatePublicKey;
  if (!endpoint.empty() && !key.empty()) context.updater = UpdaterConfig{{endpoint}, key};
  // The values are assigned by position, so their order must follow the fields of OutsideServices.
  // All of them are strings, so a swapped pair would still compile.
  context.services = OutsideServices{build_settings::kAnalyticsHost, build_settings::kAnalyticsKey,
                                     build_settings::kCrashReportDsn, build_settings::kGdtfShareUrl,
                                     build_settings::kAssistantUrl, build_settings::kTestCaFile};
  context.assets = &assets;
  return context;
}

}  // namespace lumvik
