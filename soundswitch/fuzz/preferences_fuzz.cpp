// Arbitrary bytes as SoundSwitch's preferences (binary or XML property list).
#include "soundswitch/projects/remembered_project.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = lumvik::remembered_project_path({data, size});
  if (path && path->empty()) __builtin_trap();
  return 0;
}
