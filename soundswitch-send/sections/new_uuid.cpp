/*
 * Builds a random id from 16 system bytes, marks it as version 4 and reorders it for storage.
 */
#include "soundswitch-send/sections/new_uuid.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace lumvik {

std::expected<Guid, std::string> new_uuid_v4() {
  std::array<std::uint8_t, 16> r{};
  if (getentropy(r.data(), r.size()) != 0) return std::unexpected(std::string(std::strerror(errno)));
  r[6] = static_cast<std::uint8_t>((r[6] & 0x0F) | 0x40);
  r[8] = static_cast<std::uint8_t>((r[8] & 0x3F) | 0x80);
  Guid id;
  // The first three fields (4, 2 and 2 bytes) are stored reversed, so the version byte r[6] lands
  // at index 7.
  id.bytes = {r[3], r[2], r[1], r[0], r[5], r[4], r[7], r[6], r[8], r[9], r[10], r[11], r[12], r[13], r[14], r[15]};
  return id;
}

}  // namespace lumvik
