/*
 * Feeds typed fields to OpenSSL's SHA-256 through put(), which gathers small pieces in buffer_ and
 * hands them over when the next piece does not fit. The integer, double and framed calls turn
 * their value into bytes first, so the digest depends on the order and width of the calls. hex()
 * must come last, as it closes the context.
 */
#include "soundswitch/autoloops/sha256_stream.h"

#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <new>

namespace lumvik {
namespace {

// Shifting makes the result independent of the host's byte order: 0x01020304 gives 04 03 02 01.
template <typename T>
std::array<std::uint8_t, sizeof(T)> little_endian(T value) {
  std::array<std::uint8_t, sizeof(T)> out;
  for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return out;
}

}  // namespace

Sha256Stream::Sha256Stream() : context_(EVP_MD_CTX_new()) {
  if (context_ == nullptr || EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
}

Sha256Stream::~Sha256Stream() { EVP_MD_CTX_free(context_); }

void Sha256Stream::put(const std::uint8_t* data, std::size_t size) {
  // With 4000 bytes held, 200 more do not fit in the remaining 96, so the held bytes go first,
  // which keeps the stream in order.
  if (size > buffer_.size() - buffered_) {
    flush();
    if (size > buffer_.size()) {
      EVP_DigestUpdate(context_, data, size);
      return;
    }
  }
  std::copy_n(data, size, buffer_.begin() + static_cast<std::ptrdiff_t>(buffered_));
  buffered_ += size;
}

void Sha256Stream::flush() {
  if (buffered_ > 0) EVP_DigestUpdate(context_, buffer_.data(), buffered_);
  buffered_ = 0;
}

Sha256Stream& Sha256Stream::bytes(std::span<const std::uint8_t> data) {
  put(data.data(), data.size());
  return *this;
}

Sha256Stream& Sha256Stream::u32(std::uint32_t value) {
  const auto le = little_endian(value);
  put(le.data(), le.size());
  return *this;
}

Sha256Stream& Sha256Stream::u64(std::uint64_t value) {
  const auto le = little_endian(value);
  put(le.data(), le.size());
  return *this;
}

Sha256Stream& Sha256Stream::f64(double value) { return u64(std::bit_cast<std::uint64_t>(value)); }

// The length keeps neighbours apart: "ab", "c" and "a", "bc" feed different bytes.
Sha256Stream& Sha256Stream::framed(std::string_view text) {
  u64(text.size());
  put(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return *this;
}

std::string Sha256Stream::hex() {
  // Without this the bytes still in the buffer would be left out of the digest.
  flush();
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

}  // namespace lumvik
