/*
 * Fills 16 bytes from the caller's random source, stamps version and variant over them, and
 * formats them as hexadecimal. A failure of the source is returned and no id is made.
 */
#include "core/base/uuid.h"

#include "core/base/hex_text.h"

namespace lumvik {
namespace {

void mark(UuidBytes& id, std::uint8_t version) {
  // Only the high four bits change, so a random 0xAB becomes 0x4B for version 4.
  id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | (version << 4));
  id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);  // the RFC 9562 variant
}

}  // namespace

Result<UuidBytes> new_uuid_v4(const RandomSource& random) {
  UuidBytes id{};
  LUMVIK_TRY_VOID(random(id));
  mark(id, 4);
  return id;
}

Result<UuidBytes> new_uuid_v7(std::uint64_t unix_ms, const RandomSource& random) {
  UuidBytes id{};
  LUMVIK_TRY_VOID(random(std::span(id).subspan(6)));
  // Most significant byte first, so ids sort by time; bits above the low 48 are dropped.
  for (int i = 0; i < 6; ++i) id[i] = static_cast<std::uint8_t>(unix_ms >> (8 * (5 - i)));
  mark(id, 7);
  return id;
}

std::string uuid_simple_text(const UuidBytes& id) { return hex_text(id); }

std::string uuid_text(const UuidBytes& id) {
  const std::string hex = hex_text(id);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

}  // namespace lumvik
