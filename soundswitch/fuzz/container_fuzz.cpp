// Arbitrary bytes as an autoloop file: the reader never crashes, and what it reads, written
// again, reads back the same.
#include <cstdlib>

#include "soundswitch/format/container_reader.h"
#include "soundswitch/format/container_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = lumvik::read_container({data, size});
  if (!file) {
    (void)file.error().text();
    return 0;
  }
  const auto again = lumvik::read_container(lumvik::write_container(*file));
  if (!again || !(*again == *file)) std::abort();
  return 0;
}
