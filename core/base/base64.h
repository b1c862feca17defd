#pragma once
// Standard Base64 (RFC 4648 alphabet with "+" and "/"), padded, no white space.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumvik {

std::string encode_base64(std::span<const std::uint8_t> bytes);

// Nothing when the text is not canonical padded standard Base64.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

}  // namespace lumvik
