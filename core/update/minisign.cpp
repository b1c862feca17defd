/*
 * Parses Ed25519 public keys and checks signature files with OpenSSL. Base64 is unwrapped twice:
 * the outer layer yields the file's text, in which lines_of() finds the inner Base64 lines. The
 * decoded records start with a 2-byte algorithm and an 8-byte key id, followed by the key or the
 * signature. verify_minisign() checks form and key id first, then the archive, then the trusted
 * comment, and stops at the first failure.
 */
#include "core/update/minisign.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/base/base64.h"

namespace lumvik {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The lines are views into `text`, so its bytes must outlive them. CRLF and LF both end a line,
// and a final line end adds no empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool ed25519_holds(const std::array<std::uint8_t, 32>& public_key, std::span<const std::uint8_t> signature,
                   std::span<const std::uint8_t> message) {
  std::unique_ptr<EVP_PKEY, KeyFree> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, public_key.data(), public_key.size()));
  std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
  if (!key || !context || signature.size() != 64) return false;
  // Ed25519 does its own hashing, so no digest is named here.
  if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  // A mismatch gives 0 and other errors may give a negative value, so only 1 counts as success.
  return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

std::optional<std::vector<std::uint8_t>> blake2b_512(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> digest(64);
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_blake2b512(), nullptr) != 1 || length != 64) {
    return std::nullopt;
  }
  return digest;
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_text) {
  const auto invalid = [](std::string_view why) { return fail("invalid update public key: " + std::string(why)); };
  auto decoded = decode_base64(base64_text);
  if (!decoded) return invalid("not Base64");
  // A whole key file: its second line holds the key in Base64.
  if (decoded->size() != 42) {
    const auto lines = lines_of(as_text(*decoded));
    if (lines.size() < 2 || !lines[0].starts_with("untrusted comment:")) return invalid("not a minisign key");
    // `lines` points into the bytes this assignment replaces and must not be read after it.
    decoded = decode_base64(lines[1]);
    if (!decoded) return invalid("not a minisign key");
  }
  if (decoded->size() != 42 || (*decoded)[0] != 'E' || (*decoded)[1] != 'd') return invalid("not an Ed25519 key");
  MinisignPublicKey key;
  // 42 bytes are 2 + 8 + 32, so bytes 2 to 9 fill the id and bytes 10 to 41 fill the key exactly.
  std::copy(decoded->begin() + 2, decoded->begin() + 10, key.key_id.begin());
  std::copy(decoded->begin() + 10, decoded->end(), key.key.begin());
  return key;
}

Result<void> verify_minisign(const MinisignPublicKey& key, std::string_view base64_signature,
                             std::span<const std::uint8_t> data) {
  const auto refused = [] { return fail(kSignatureFailedText); };
  const auto file = decode_base64(base64_signature);
  if (!file) return refused();
  const auto lines = lines_of(as_text(*file));
  constexpr std::string_view kTrusted = "trusted comment: ";
  if (lines.size() < 4 || !lines[0].starts_with("untrusted comment:") || !lines[2].starts_with(kTrusted)) {
    return refused();
  }
  const auto signature = decode_base64(lines[1]);
  const auto global = decode_base64(lines[3]);
  // 74 is 2 + 8 + 64. The sizes must be checked before the fixed offsets below are used.
  if (!signature || signature->size() != 74 || !global || global->size() != 64) return refused();
  const std::string_view algorithm = as_text(*signature).substr(0, 2);
  // A matching id proves nothing by itself; it only turns away a signature by another key early,
  // before the costlier checks.
  if (!std::equal(key.key_id.begin(), key.key_id.end(), signature->begin() + 2)) return refused();
  const std::span<const std::uint8_t> sig(signature->data() + 10, 64);

  // Declared outside the branch because `message` may point into it until the check below.
  std::optional<std::vector<std::uint8_t>> hashed;
  std::span<const std::uint8_t> message = data;
  if (algorithm == "ED") {
    hashed = blake2b_512(data);
    if (!hashed) return refused();
    message = *hashed;
  } else if (algorithm != "Ed") {
    return refused();
  }
  if (!ed25519_holds(key.key, sig, message)) return refused();

  // The trusted comment is signed together with the signature.
  const std::string_view comment = lines[2].substr(kTrusted.size());
  // The signed bytes are the 64 signature bytes followed by the comment text without its prefix or
  // line end.
  std::vector<std::uint8_t> signed_comment(sig.begin(), sig.end());
  signed_comment.insert(signed_comment.end(), comment.begin(), comment.end());
  if (!ed25519_holds(key.key, *global, signed_comment)) return refused();
  return {};
}

}  // namespace lumvik
