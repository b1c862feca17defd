#pragma once
// Reads the fields of a wire format or file from bytes, never past their end: a field
// that does not fit reads as nothing. Little-endian, with big-endian reads for the few
// fields that a format sends high byte first (Art-Net's Length).
//
//   ByteReader in(bytes);
//   const auto version = in.u16le();           // the next field, moving past it
//   const auto opcode = in.u16le_at(8);        // a field at a fixed offset

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lumvik {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool fits(std::size_t at, std::size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }

  // A field at a fixed offset; the position does not move.
  std::optional<std::uint8_t> u8_at(std::size_t at) const {
    if (!fits(at, 1)) return std::nullopt;
    return bytes_[at];
  }
  std::optional<std::uint16_t> u16le_at(std::size_t at) const {
    if (!fits(at, 2)) return std::nullopt;
    return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }
  std::optional<std::uint16_t> u16be_at(std::size_t at) const {
    if (!fits(at, 2)) return std::nullopt;
    return static_cast<std::uint16_t>((bytes_[at] << 8) | bytes_[at + 1]);
  }
  std::optional<std::uint32_t> u32le_at(std::size_t at) const {
    if (!fits(at, 4)) return std::nullopt;
    return static_cast<std::uint32_t>(bytes_[at]) | (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
  }
  std::optional<std::span<const std::uint8_t>> bytes_at(std::size_t at, std::size_t count) const {
    if (!fits(at, count)) return std::nullopt;
    return bytes_.subspan(at, count);
  }

  // The next field, moving past it; where it does not fit, nothing and the position stays.
  std::optional<std::uint8_t> u8() { return advance(u8_at(position_), 1); }
  std::optional<std::uint16_t> u16le() { return advance(u16le_at(position_), 2); }
  std::optional<std::uint32_t> u32le() { return advance(u32le_at(position_), 4); }
  std::optional<std::span<const std::uint8_t>> bytes(std::size_t count) {
    return advance(bytes_at(position_, count), count);
  }

 private:
  template <typename T>
  std::optional<T> advance(std::optional<T> field, std::size_t size) {
    if (field) position_ += size;
    return field;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace lumvik
