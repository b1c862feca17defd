#pragma once
// The factory bank layout SoundSwitch ships: 128 autoloop slots in four banks of 32, and the
// default autoloop names that follow from it ("Upbeat Autoloop 4" for slot 10).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumvik {

inline constexpr std::uint32_t kAutoloopSlots = 128;

// The bank's name ("Dynamic", "Upbeat", "Smooth", "Random"); empty for another bank.
std::string_view factory_bank_name(std::uint32_t bank);

// The bank's slot indexes (slot number minus 1) in factory list order; empty for another bank.
std::span<const std::uint32_t> factory_bank_list(std::uint32_t bank);

// The bank a slot index lies in: below 32, index / 8; from 32, (index - 32) / 24.
std::uint32_t factory_bank_of(std::uint32_t slot_index);

// "{bank} Autoloop {position in the bank's list + 1}" for slots 1 to 128; nothing otherwise.
std::optional<std::string> default_autoloop_name(std::uint32_t slot);

}  // namespace lumvik
