#pragma once
// Bytes as lower-case hexadecimal text, two digits a byte, and back.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumvik {

std::string hex_text(std::span<const std::uint8_t> bytes);

// Nothing unless the text is pairs of hexadecimal digits (either case).
std::optional<std::vector<std::uint8_t>> bytes_from_hex(std::string_view text);

}  // namespace lumvik
