/*
 * Turns a FormatError into its message, using only the fields that its kind fills in.
 */
#include "soundswitch/format/format_error.h"

namespace lumvik {

std::string FormatError::text() const {
  const std::string at = std::to_string(offset);
  switch (kind) {
    case Kind::ends_inside_field:
      return "the file ends inside a field at " + at;
    case Kind::not_soundswitch_file:
      return "not a SoundSwitch file (its first four bytes)";
    case Kind::unknown_version:
      return "version " + std::to_string(version) + " at " + at + " isn't one lumvik reads";
    case Kind::not_as_format_says:
      return "at " + at + ": " + std::string(description) + " isn't what the format says";
    case Kind::does_not_point:
      return "at " + at + ": " + std::string(description) + " doesn't point where it must";
    case Kind::bytes_left_over:
      return "bytes left over from " + at;
  }
  // The switch has no default and covers each enumerator, so only a kind outside the enum gets
  // here, with an empty text.
  return {};
}

}  // namespace lumvik
