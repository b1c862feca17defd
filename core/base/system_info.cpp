/*
 * Asks uname once and keeps the answer for the life of the process, with the version cut down to
 * three numbers.
 */
#include "core/base/system_info.h"

#include <sys/utsname.h>

#include <cctype>
#include <vector>

namespace lumvik {

std::string version_triple(std::string_view release) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (parts.size() < 3) {
    std::size_t end = at;
    while (end < release.size() && std::isdigit(static_cast<unsigned char>(release[end]))) ++end;
    // No digit where a number should start: "6." stops here with one part and gives "Unknown".
    if (end == at) break;
    parts.emplace_back(release.substr(at, end - at));
    if (end >= release.size() || release[end] != '.') break;
    at = end + 1;
  }
  if (parts.size() < 2) return "Unknown";
  // "6.1-rc1" stops at the dash with two parts and becomes "6.1.0".
  if (parts.size() == 2) parts.emplace_back("0");
  return parts[0] + "." + parts[1] + "." + parts[2];
}

const SystemInfo& system_info() {
  // Initialised on the first call, even when threads race for it; if uname fails, the values set
  // here stay.
  static const SystemInfo info = [] {
    SystemInfo read{"Linux", "Unknown", "", "unknown"};
    struct utsname names {};
    if (::uname(&names) == 0) {
      read.os_name = names.sysname;
      read.kernel_release = names.release;
      read.os_version = version_triple(names.release);
      read.arch = names.machine;
    }
    return read;
  }();
  return info;
}

}  // namespace lumvik
