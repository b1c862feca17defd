#pragma once
// Why a SoundSwitch container (an autoloop file or an index file) did not read: the first
// failure, with the offset of the field where it happened. A value; `text()` is the message.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace lumvik {

struct FormatError {
  enum class Kind {
    ends_inside_field,     // offset: where the field begins
    not_soundswitch_file,  // the first four bytes
    unknown_version,       // version, offset
    not_as_format_says,    // offset, description
    does_not_point,        // offset, description
    bytes_left_over,       // offset: where the file should have ended
  };

  Kind kind = Kind::not_soundswitch_file;
  std::size_t offset = 0;
  std::uint32_t version = 0;
  std::string_view description;  // one of the fixed descriptions of the layouts

  static FormatError ends_inside(std::size_t at) { return {Kind::ends_inside_field, at, 0, {}}; }
  static FormatError not_soundswitch() { return {Kind::not_soundswitch_file, 0, 0, {}}; }
  static FormatError unknown(std::uint32_t version, std::size_t at) { return {Kind::unknown_version, at, version, {}}; }
  static FormatError not_as_said(std::size_t at, std::string_view what) { return {Kind::not_as_format_says, at, 0, what}; }
  static FormatError not_pointing(std::size_t at, std::string_view what) { return {Kind::does_not_point, at, 0, what}; }
  static FormatError left_over(std::size_t at) { return {Kind::bytes_left_over, at, 0, {}}; }

  std::string text() const;
  friend bool operator==(const FormatError&, const FormatError&) = default;
};

template <typename T>
using FormatResult = std::expected<T, FormatError>;

}  // namespace lumvik
