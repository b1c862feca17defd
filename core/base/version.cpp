#include "core/base/version.h"

namespace lumvik {

const std::string_view kAppVersion = "0.35.0";

}  // namespace lumvik
