#pragma once
// Update archives are signed with Ed25519 in the minisign form. The build's public key is
// the Base64 text of a minisign public-key file; a manifest's signature is the Base64 text
// of a minisign signature file. Both the signature over the archive (plain, or over its
// BLAKE2b-512 hash) and the global signature over the trusted comment must hold.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/base/error.h"

namespace lumvik {

struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

// The key file's text in Base64 (152 characters for a standard file), or the key line
// alone. Fails with "invalid update public key: {}".
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_text);

inline constexpr const char* kSignatureFailedText = "The signature verification failed";

// Fails with "The signature verification failed" for a signature that does not hold, by a
// key other than `key`, or one that cannot be read.
Result<void> verify_minisign(const MinisignPublicKey& key, std::string_view base64_signature,
                             std::span<const std::uint8_t> data);

}  // namespace lumvik
