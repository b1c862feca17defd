#pragma once
// SHA-256 over a stream of fields, fed as they come through a small fixed buffer (nothing is
// gathered in memory first). Integers go in little-endian; a framed piece goes in after its
// length as a u64.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "soundswitch/format/guid.h"

struct evp_md_ctx_st;

namespace lumvik {

class Sha256Stream {
 public:
  Sha256Stream();
  ~Sha256Stream();
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;

  Sha256Stream& bytes(std::span<const std::uint8_t> data);
  Sha256Stream& u32(std::uint32_t value);
  Sha256Stream& u64(std::uint64_t value);
  Sha256Stream& f64(double value);  // its eight bytes as stored
  Sha256Stream& guid(const Guid& id) { return bytes(id.bytes); }
  Sha256Stream& framed(std::string_view text);

  // 64 lower-case hexadecimal digits; the stream is finished.
  std::string hex();

 private:
  void put(const std::uint8_t* data, std::size_t size);
  void flush();

  evp_md_ctx_st* context_;
  std::array<std::uint8_t, 4096> buffer_{};  // fields are a few bytes: hashed a block at a time
  std::size_t buffered_ = 0;
};

}  // namespace lumvik
