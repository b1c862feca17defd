#pragma once
// GdtfShareConfig: where the GDTF Share commands keep their cache and which service
// they ask. An empty base_url (the default build) turns GDTF Share off.

#include <filesystem>
#include <string>

namespace lumvik {

struct GdtfShareConfig {
  std::filesystem::path dir;       // app data folder / "gdtf-share"
  std::string base_url;            // the service's HTTPS base address, or empty
  std::string credential_service;  // identifier + ".gdtf-share"
  std::string ca_file;             // a test build's certificate authority, else empty
};

}  // namespace lumvik
