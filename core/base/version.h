#pragma once
// The program's version, shown in the status, written into recordings and given to the
// shell. The build sets it once, from the project's version.

#include <string_view>

namespace lumvik {

extern const std::string_view kAppVersion;  // "major.minor.patch"
extern const int kAppVersionMajor;
extern const int kAppVersionMinor;
extern const int kAppVersionPatch;

}  // namespace lumvik
