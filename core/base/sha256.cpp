/*
 * Hashes a span in one OpenSSL call; both hex forms go through that digest, the text one viewing
 * its characters as bytes without a copy.
 */
#include "core/base/sha256.h"

#include <openssl/sha.h>

#include "core/base/hex_text.h"

namespace lumvik {

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  Sha256Digest digest{};
  ::SHA256(bytes.data(), bytes.size(), digest.data());
  return digest;
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) { return hex_text(sha256(bytes)); }

std::string sha256_hex(std::string_view bytes) {
  return sha256_hex(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace lumvik
