/*
 * Holds the factory order of the autoloop slots as four index lists, built on first use, and
 * derives default names from them. A slot's bank comes from arithmetic and its position from a
 * search in that bank's list, so the two must agree on which indexes belong to which bank.
 */
#include "soundswitch/format/factory_banks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace lumvik {
namespace {

constexpr std::array<std::string_view, 4> kBankNames = {"Dynamic", "Upbeat", "Smooth", "Random"};

// Both ends are included: 0 to 7 adds eight indexes.
void append_run(std::vector<std::uint32_t>& list, std::uint32_t first, std::uint32_t last) {
  for (std::uint32_t i = first; i <= last; ++i) list.push_back(i);
}

std::array<std::vector<std::uint32_t>, 4> make_lists() {
  std::array<std::vector<std::uint32_t>, 4> lists;
  append_run(lists[0], 0, 7);
  append_run(lists[0], 32, 55);
  lists[1] = {8, 10, 12, 9, 11, 13, 14, 15};
  append_run(lists[1], 64, 79);
  append_run(lists[1], 56, 63);
  lists[2] = {20, 21, 22, 23, 16, 17, 18, 19};
  append_run(lists[2], 84, 99);
  append_run(lists[2], 100, 103);
  append_run(lists[2], 80, 83);
  append_run(lists[3], 24, 31);
  append_run(lists[3], 104, 127);
  return lists;
}

const std::array<std::vector<std::uint32_t>, 4>& lists() {
  // Built once and kept for the program's life, so the spans handed out stay valid.
  static const auto kLists = make_lists();
  return kLists;
}

}  // namespace

std::string_view factory_bank_name(std::uint32_t bank) { return bank < kBankNames.size() ? kBankNames[bank] : ""; }

std::span<const std::uint32_t> factory_bank_list(std::uint32_t bank) {
  if (bank >= lists().size()) return {};
  return lists()[bank];
}

std::uint32_t factory_bank_of(std::uint32_t slot_index) {
  // There is no upper check: index 128 gives 4, which the lookups above answer with an empty
  // result.
  return slot_index < 32 ? slot_index / 8 : (slot_index - 32) / 24;
}

std::optional<std::string> default_autoloop_name(std::uint32_t slot) {
  if (slot < 1 || slot > kAutoloopSlots) return std::nullopt;
  const std::uint32_t index = slot - 1;
  const std::uint32_t bank = factory_bank_of(index);
  const auto list = factory_bank_list(bank);
  const auto found = std::find(list.begin(), list.end(), index);
  const auto position = static_cast<std::size_t>(found - list.begin()) + 1;
  // Slot 57 is index 56, bank (56 - 32) / 24 = 1; 24 entries precede it in that list, so the name
  // is "Upbeat Autoloop 25".
  return std::string(factory_bank_name(bank)) + " Autoloop " + std::to_string(position);
}

}  // namespace lumvik
