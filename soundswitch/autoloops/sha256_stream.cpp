#include "soundswitch/autoloops/sha256_stream.h"

#include <openssl/evp.h>

#include <bit>
#include <new>

namespace lumvik {
namespace {

template <typename T>
void put_le(EVP_MD_CTX* context, T value) {
  std::uint8_t out[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
  EVP_DigestUpdate(context, out, sizeof(T));
}

}  // namespace

Sha256Stream::Sha256Stream() : context_(EVP_MD_CTX_new()) {
  if (context_ == nullptr || EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
}

Sha256Stream::~Sha256Stream() { EVP_MD_CTX_free(context_); }

Sha256Stream& Sha256Stream::bytes(std::span<const std::uint8_t> data) {
  EVP_DigestUpdate(context_, data.data(), data.size());
  return *this;
}

Sha256Stream& Sha256Stream::u32(std::uint32_t value) {
  put_le(context_, value);
  return *this;
}

Sha256Stream& Sha256Stream::u64(std::uint64_t value) {
  put_le(context_, value);
  return *this;
}

Sha256Stream& Sha256Stream::f64(double value) {
  put_le(context_, std::bit_cast<std::uint64_t>(value));
  return *this;
}

Sha256Stream& Sha256Stream::framed(std::string_view text) {
  u64(text.size());
  EVP_DigestUpdate(context_, text.data(), text.size());
  return *this;
}

std::string Sha256Stream::hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_, digest, &length);
  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0x0F];
  }
  return text;
}

std::string sha256_hex(std::span<const std::uint8_t> data) { return Sha256Stream().bytes(data).hex(); }

}  // namespace lumvik
