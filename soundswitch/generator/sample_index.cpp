/*
 * Builds one index file in memory from slot records given in any order. Slots count from 1 in the
 * input and from 0 in the file, so each comparison and each stored index uses slot - 1. The
 * records in range are picked and sorted first, because the bank lists of the Ex file depend on
 * them.
 */
#include "soundswitch/generator/sample_index.h"

#include <algorithm>

#include "soundswitch/format/factory_banks.h"

namespace lumvik::generator {

IndexFile factory_index_file(std::uint32_t kind, const std::vector<SlotRecord>& slots) {
  IndexKindRange range;
  index_kind_range(kind, range);
  IndexFile file;
  file.kind = kind;
  for (std::uint32_t bank = 0; bank < 4; ++bank) file.bank_names[bank] = std::string(factory_bank_name(bank));
  std::vector<SlotRecord> mine;
  for (const SlotRecord& s : slots) {
    if (s.slot - 1 >= range.first && s.slot - 1 <= range.last) mine.push_back(s);
  }
  std::sort(mine.begin(), mine.end(), [](const SlotRecord& a, const SlotRecord& b) { return a.slot < b.slot; });
  for (const SlotRecord& s : mine) {
    file.records.push_back({s.name, s.slot - 1, s.bars, factory_bank_of(s.slot - 1), 0, 0});
  }
  const auto has_record = [&](std::uint32_t index) {
    return std::any_of(mine.begin(), mine.end(), [&](const SlotRecord& s) { return s.slot - 1 == index; });
  };
  for (std::uint32_t bank = 0; bank < 4; ++bank) {
    for (const std::uint32_t index : factory_bank_list(bank)) {
      const bool in_range = index >= range.first && index <= range.last;
      // The first file lists its whole range as shipped; the Ex file only its slots with records.
      const bool listed = kind == kIndexKind ? in_range : (!in_range || has_record(index));
      if (listed) file.bank_lists[bank].push_back(index);
    }
  }
  return file;
}

}  // namespace lumvik::generator
