#pragma once
// Random identifiers: a version 4 UUID (reports' event ids) and a version 7 UUID whose
// first 48 bits are a Unix time in milliseconds (usage sessions).

#include <array>
#include <cstdint>
#include <string>

#include "core/base/random_bytes.h"

namespace lumvik {

using UuidBytes = std::array<std::uint8_t, 16>;

Result<UuidBytes> new_uuid_v4(const RandomSource& random);
Result<UuidBytes> new_uuid_v7(std::uint64_t unix_ms, const RandomSource& random);

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower case.
std::string uuid_text(const UuidBytes& id);
// 32 lower-case hexadecimal digits, no hyphens.
std::string uuid_simple_text(const UuidBytes& id);

}  // namespace lumvik
