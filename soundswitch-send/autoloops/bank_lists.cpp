/*
 * Decides whether a slot from 33 to 128 can be filled, testing its range, then whether it is
 * listed, then the shape of the lists, and returning the code of the first test that fails. Slots
 * count from 1 and list entries from 0, so the two differ by one.
 */
#include "soundswitch-send/autoloops/bank_lists.h"

#include <algorithm>

#include "soundswitch/format/factory_banks.h"

namespace lumvik {

bool is_factory_subsequence(std::span<const std::uint32_t> list, std::span<const std::uint32_t> factory) {
  auto at = factory.begin();
  for (const std::uint32_t entry : list) {
    at = std::find(at, factory.end(), entry);
    if (at == factory.end()) return false;
    // Stepping past the match makes a repeated entry fail: against factory 40, 41, 42 the list 40,
    // 42 passes, while 42, 40 and 40, 40 don't.
    ++at;
  }
  return true;
}

std::uint32_t bank_of_slot(std::uint32_t slot) { return factory_bank_of(slot - 1); }

std::uint8_t classify_autoloop_slot(BankLists first, BankLists second, std::uint32_t slot) {
  if (slot < 33 || slot > 128) return kNotFillableRange;
  const std::uint32_t index = slot - 1;
  const auto listed = [index](BankLists lists) {
    return std::any_of(lists.begin(), lists.end(), [index](const std::vector<std::uint32_t>& list) {
      return std::find(list.begin(), list.end(), index) != list.end();
    });
  };
  if (listed(first) || listed(second)) return kStillListed;
  // Slot 56 gives 23 / 24 = 0 and slot 57 gives 24 / 24 = 1; the last slot, 128, gives bank 3.
  const std::uint32_t bank = (slot - 33) / 24;
  if (first.size() < bank + 1 || second.size() < bank + 1) return kListOrder;
  const auto factory = factory_bank_list(bank);
  const auto head = factory.first(std::min<std::size_t>(8, factory.size()));
  // The first file's list must be exactly the head of the factory list, while the second file's
  // may have gaps.
  if (!std::ranges::equal(first[bank], head)) return kListOrder;
  if (!is_factory_subsequence(second[bank], factory)) return kListOrder;
  return kFillable;
}

}  // namespace lumvik
