/*
 * Turns the build's version macros into constants, so other sources need only the header.
 */
#include "core/base/version.h"

namespace lumvik {

const std::string_view kAppVersion = LUMVIK_VERSION;
const int kAppVersionMajor = LUMVIK_VERSION_MAJOR;
const int kAppVersionMinor = LUMVIK_VERSION_MINOR;
const int kAppVersionPatch = LUMVIK_VERSION_PATCH;

}  // namespace lumvik
