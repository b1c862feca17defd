// Arbitrary bytes as an autoloop index file: the reader never crashes, and what it reads,
// written again, reads back the same.
#include <cstdlib>

#include "soundswitch/format/index_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = lumvik::read_index_file({data, size});
  if (!file) {
    (void)file.error().text();
    return 0;
  }
  std::vector<std::uint8_t> bytes;
  if (!lumvik::write_index_file(*file, bytes)) std::abort();
  const auto again = lumvik::read_index_file(bytes);
  if (!again || again->bank_lists != file->bank_lists || again->records.size() != file->records.size()) std::abort();
  for (std::size_t i = 0; i < file->records.size(); ++i) {
    if (again->records[i].name != file->records[i].name || again->records[i].slot_index != file->records[i].slot_index)
      std::abort();
  }
  return 0;
}
