// Arbitrary text as a project's `.ssproj`.
#include <string_view>

#include "soundswitch/project/project_description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)lumvik::read_project_description({reinterpret_cast<const char*>(data), size});
  return 0;
}
