// Arbitrary bytes as an autoloop file or an autoloop index file, read then written again as
// a send does: neither ever crashes; a file that reads and writes back the same bytes reads
// again as the same model; an index file a send changes reads back with the sent record.
// Input: byte 0 picks the file kind (even: autoloop, odd: index) and byte 1 the slot.
#include <algorithm>
#include <cstdlib>

#include "soundswitch-send/autoloops/autoloop_writer.h"
#include "soundswitch-send/autoloops/index_writer.h"
#include "soundswitch/format/container_reader.h"

using namespace lumvik;

namespace {

void autoloop(std::span<const std::uint8_t> bytes) {
  const auto model = read_rewrite_autoloop("SSAutoLoop40.ssfile", bytes);
  if (!model) {
    (void)model.error().message();
    return;
  }
  const auto again = read_container(bytes);
  const auto written = write_autoloop_file(*model);
  if (!again || !(*again == *model) || !written || !std::ranges::equal(written->bytes, bytes)) std::abort();
  for (const ByteRange& section : written->sections) {
    if (section.start > section.end || section.end > written->main.start) std::abort();
  }
}

void index(std::span<const std::uint8_t> bytes, std::uint32_t slot) {
  const auto read = read_index_checked(index_file_for(slot), bytes);
  if (!read) (void)read.error().message();
  AutoloopToSend loop;
  loop.slot = slot;
  loop.name = "Fuzz";
  loop.bars = 16;
  loop.main.intensity = {{0, 1.0}};
  const auto written = write_index_files(bytes, loop);
  if (!written) {
    (void)written.error().message();
    (void)written.error().code();
    return;
  }
  const auto back = read_index_checked(index_file_for(slot), *written);
  if (!back) std::abort();
  const bool named = std::any_of(back->records.begin(), back->records.end(), [&](const IndexRecord& r) {
    return r.slot_index == slot - 1 && r.name == "Fuzz" && r.bars == 16;
  });
  if (!named) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::span<const std::uint8_t> bytes(data + 2, size - 2);
  if (data[0] % 2 == 0) {
    autoloop(bytes);
  } else {
    index(bytes, 1u + data[1] % 128u);
  }
  return 0;
}
