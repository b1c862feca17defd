#pragma once
// The program's version, shown in the status and written into recordings.

#include <string_view>

namespace lumvik {

extern const std::string_view kAppVersion;

}  // namespace lumvik
