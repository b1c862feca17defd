#pragma once
// SHA-256 of bytes, as the content identity the program writes: lower-case hexadecimal.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumvik {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::string_view bytes);

}  // namespace lumvik
