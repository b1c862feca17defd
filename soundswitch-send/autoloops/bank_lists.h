#pragma once
// The bank lists of the two autoloop index files against SoundSwitch's factory order: the
// fill check that says whether an empty slot can be filled without disturbing them, and the
// slot numbering the sends and listings share (slots 1 to 128, slot indexes n − 1).

#include <cstdint>
#include <span>
#include <vector>

namespace lumvik {

using BankLists = std::span<const std::vector<std::uint32_t>>;

inline constexpr std::uint8_t kNotFillableRange = 0;  // slots 1 to 32 can't be filled
inline constexpr std::uint8_t kStillListed = 1;       // its index is in some bank list
inline constexpr std::uint8_t kListOrder = 2;         // the bank lists aren't in a shape a fill keeps
inline constexpr std::uint8_t kFillable = 255;

std::uint8_t classify_autoloop_slot(BankLists first, BankLists second, std::uint32_t slot);

// Whether `list` keeps the order of `factory`, each entry found in it after the one before.
bool is_factory_subsequence(std::span<const std::uint32_t> list, std::span<const std::uint32_t> factory);

// The bank of a slot that has no index record: 1–32 by eights, 33–128 by twenty-fours.
std::uint32_t bank_of_slot(std::uint32_t slot);

}  // namespace lumvik
