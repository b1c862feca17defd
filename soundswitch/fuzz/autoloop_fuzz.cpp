// Arbitrary bytes as slot files, read against a factory table made from generated autoloops.
// Input: byte 0 picks the slot, byte 1 the index record's name and length; the rest is the file.
#include "soundswitch/autoloops/autoloop_slots.h"
#include "soundswitch/generator/sample_autoloop.h"
#include "soundswitch/generator/sample_factory.h"

namespace {

const lumvik::ProjectFactoryTable& table() {
  static const auto kTable = [] {
    const auto venues = lumvik::built_in_venues();
    std::vector<std::pair<std::uint32_t, lumvik::AutoloopFile>> factory;
    for (std::uint32_t slot = 1; slot <= 128; slot += 9) {
      factory.emplace_back(slot, lumvik::generator::sample_autoloop({{venues[slot % 3], venues[(slot + 1) % 3]}, 1, 2, 1, 16, 13, slot}));
    }
    const std::vector<std::uint8_t> venue_file = {4, 0, 0, 0};  // holds none of the built-in venues
    return lumvik::project_factory_table(venue_file, lumvik::generator::factory_table_of(factory));
  }();
  return kTable;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint32_t slot = data[0] % 130;
  lumvik::IndexRecord record;
  record.name = lumvik::default_autoloop_name(data[1] % 130).value_or("Mine");
  record.bars = 16u << (data[1] % 4);
  const auto facts = lumvik::read_autoloop_file(slot, {data + 2, size - 2}, data[1] & 0x80 ? nullptr : &record, table());
  if (facts && facts->factory_match && (*facts->factory_match < 1 || *facts->factory_match > 128)) __builtin_trap();
  return 0;
}
