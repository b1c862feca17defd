#pragma once
// Writes the fields of a wire format or file: appended little-endian to a growing buffer,
// or put at fixed offsets into a buffer of the format's own size, never past its end.
//
//   ByteWriter out(bytes);
//   out.u16le(port_address).u16le(length).bytes(values);
//   put_u16be(reply, 16, length);  // false, and nothing written, where it does not fit

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumvik {

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  ByteWriter& u8(std::uint8_t value) {
    out_.push_back(value);
    return *this;
  }
  ByteWriter& u16le(std::uint16_t value) {
    out_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out_.push_back(static_cast<std::uint8_t>(value >> 8));
    return *this;
  }
  ByteWriter& u32le(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    return *this;
  }
  ByteWriter& u64le(std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) out_.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    return *this;
  }
  ByteWriter& zeros(std::size_t count) {
    out_.insert(out_.end(), count, 0);
    return *this;
  }
  // A four-character chunk or field tag, without its terminating zero.
  ByteWriter& tag(const char (&four)[5]) {
    out_.insert(out_.end(), four, four + 4);
    return *this;
  }
  ByteWriter& bytes(std::span<const std::uint8_t> values) {
    out_.insert(out_.end(), values.begin(), values.end());
    return *this;
  }

 private:
  std::vector<std::uint8_t>& out_;
};

inline bool fits_in(std::span<const std::uint8_t> buffer, std::size_t at, std::size_t count) {
  return at <= buffer.size() && count <= buffer.size() - at;
}

inline bool put_u8(std::span<std::uint8_t> buffer, std::size_t at, std::uint8_t value) {
  if (!fits_in(buffer, at, 1)) return false;
  buffer[at] = value;
  return true;
}

inline bool put_u16le(std::span<std::uint8_t> buffer, std::size_t at, std::uint16_t value) {
  if (!fits_in(buffer, at, 2)) return false;
  buffer[at] = static_cast<std::uint8_t>(value & 0xFF);
  buffer[at + 1] = static_cast<std::uint8_t>(value >> 8);
  return true;
}

inline bool put_u16be(std::span<std::uint8_t> buffer, std::size_t at, std::uint16_t value) {
  if (!fits_in(buffer, at, 2)) return false;
  buffer[at] = static_cast<std::uint8_t>(value >> 8);
  buffer[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
  return true;
}

inline bool put_bytes(std::span<std::uint8_t> buffer, std::size_t at, std::span<const std::uint8_t> values) {
  if (!fits_in(buffer, at, values.size())) return false;
  std::copy(values.begin(), values.end(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

}  // namespace lumvik
