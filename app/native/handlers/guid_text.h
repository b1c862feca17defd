#pragma once
// GUIDs as they travel between the halves: lower-case 8-4-4-4-12 hexadecimal text whose
// first three groups are byte-reversed against the stored order; braces accepted on input.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/error.h"

namespace lumvik {

struct Guid {
  std::array<std::uint8_t, 16> bytes{};  // stored order, as in SoundSwitch files
  friend bool operator==(const Guid&, const Guid&) = default;
};

// Fails with "not a GUID: {text}".
Result<Guid> parse_guid_text(std::string_view text);
std::string guid_to_text(const Guid& guid);

}  // namespace lumvik
