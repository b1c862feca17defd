#pragma once
// What the GDTF Share operations need to know: where the cache lives and which proxy to ask.

#include <filesystem>
#include <string>

#include "core/https/https_client.h"

namespace lumvik {

struct ShareService {
  std::filesystem::path dir;  // the "gdtf-share" folder of the app data folder
  std::string base_url;       // empty: GDTF Share is off
  HttpsSettings https;
};

}  // namespace lumvik
