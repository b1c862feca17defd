#pragma once
// SoundSwitch's 16-byte ids (venues, Positions, attribute cues) and their GUID text: lower-case
// 8-4-4-4-12 hexadecimal whose first three groups are byte-reversed against the stored order.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumvik {

struct Guid {
  std::array<std::uint8_t, 16> bytes{};  // stored order, as in SoundSwitch files
  friend auto operator<=>(const Guid&, const Guid&) = default;
  bool is_zero() const { return *this == Guid{}; }
};

// Braces around the text are taken off only when both are there; either case of hex digits.
std::optional<Guid> parse_guid_text(std::string_view text);
std::string fmt_guid(const Guid& id);

}  // namespace lumvik
