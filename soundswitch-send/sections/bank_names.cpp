/*
 * Collects the lists of Static Look bank names by testing each offset of the file against the
 * whole pattern. The pattern runs on through a venue id into a readable slot record, so a stray 3
 * in other data is unlikely to pass.
 */
#include "soundswitch-send/sections/bank_names.h"

#include <optional>

#include "soundswitch-send/sections/slot_table.h"
#include "soundswitch/format/text_field.h"

namespace lumvik {
namespace {

// u32 3, a u8 count d (0..4), d times (u32 1, string), a u32 in 1..4096, a venue id,
// u32 2 and a slot record that reads.
std::optional<std::vector<std::string>> bank_list_at(VenueBytes file, std::size_t at) {
  if (!u32_is(file, at, 3) || !fits(file, at + 4, 1)) return std::nullopt;
  const std::uint8_t count = file[at + 4];
  if (count > 4) return std::nullopt;
  std::vector<std::string> names;
  at += 5;
  for (std::uint8_t i = 0; i < count; ++i) {
    if (!u32_is(file, at, 1)) return std::nullopt;
    const auto name = read_text_field(file, at + 4);
    if (!name) return std::nullopt;
    names.push_back(name->text);
    at = name->end;
  }
  const auto separator = u32_at(file, at);
  if (!separator || *separator < 1 || *separator > 4096) return std::nullopt;
  // From the separator: the id at 4, the u32 2 at 20, the slot record at 24. Only the id's
  // presence is checked, not which venue it names.
  if (!fits(file, at + 4, 16) || !u32_is(file, at + 20, 2) || !read_slot_record(file, at + 24)) return std::nullopt;
  return names;
}

}  // namespace

std::vector<std::vector<std::string>> read_bank_names(VenueBytes file) {
  std::vector<std::vector<std::string>> lists;
  for (std::size_t at = 0; at + 4 <= file.size(); ++at) {
    // The one-byte test spares most offsets the full read.
    if (file[at] != 3 || !u32_is(file, at, 3)) continue;
    if (auto names = bank_list_at(file, at)) lists.push_back(std::move(*names));
  }
  return lists;
}

}  // namespace lumvik
