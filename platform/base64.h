#pragma once
// Standard Base64 with padding: how binary messages travel into a page.

#include <cstdint>
#include <span>
#include <string>

namespace lumvik {

std::string base64_encode(std::span<const std::uint8_t> bytes);

}  // namespace lumvik
