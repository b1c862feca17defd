#pragma once
// What the reports and usage events say about the machine, read once from uname: the
// system's name, its version as major.minor.patch and the processor architecture. The
// host name is never read.

#include <string>
#include <string_view>

namespace lumvik {

struct SystemInfo {
  std::string os_name;     // "Linux"
  std::string os_version;  // "6.1.0", or "Unknown"
  std::string kernel_release;  // uname's release as it stands ("6.1.0-18-amd64")
  std::string arch;        // "x86_64", "aarch64"
};

const SystemInfo& system_info();

// The leading "major.minor[.patch]" of a release text as major.minor.patch; "Unknown"
// when it does not start with two numbers.
std::string version_triple(std::string_view release);

}  // namespace lumvik
