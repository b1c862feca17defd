/*
 * Checks display names and derives folder names from them. Names are measured in Unicode
 * characters, while ids are built byte by byte from ASCII alone.
 */
#include "core/shows/show_names.h"

#include "core/base/utf8_text.h"

namespace lumvik {

Result<std::string> validate_show_name(std::string_view name) {
  const std::string_view trimmed = trim_unicode_white_space(name);
  const auto scalars = decode_utf8(trimmed);
  // Text that is not valid UTF-8 is refused with the same message as a wrong length.
  if (!scalars || scalars->empty() || scalars->size() > kMaxShowNameLength) {
    return fail("A show's name is 1\u2013" + std::to_string(kMaxShowNameLength) + " characters.");
  }
  return std::string(trimmed);
}

// For example "Côte d'Azur 2" becomes "c-te-d-azur-2".
std::string show_id_base(std::string_view name) {
  std::string id;
  for (std::size_t pos = 0; pos < name.size(); ++pos) {
    const unsigned char c = static_cast<unsigned char>(name[pos]);
    if (c >= '0' && c <= '9') {
      id += static_cast<char>(c);
    } else if (c >= 'A' && c <= 'Z') {
      id += static_cast<char>(c - 'A' + 'a');
    } else if (c >= 'a' && c <= 'z') {
      id += static_cast<char>(c);
    } else {
      // One separator per character: skip the continuation bytes of a multi-byte one.
      while (pos + 1 < name.size() && (static_cast<unsigned char>(name[pos + 1]) & 0xC0) == 0x80) ++pos;
      // No dash is added at the start or after another dash, so a run gives one.
      if (!id.empty() && id.back() != '-') id += '-';
    }
  }
  while (!id.empty() && id.back() == '-') id.pop_back();
  if (id.empty()) id = "show";
  // The id is pure ASCII by now, so the cut cannot split a character.
  if (id.size() > kMaxShowIdLength) id.resize(kMaxShowIdLength);
  return id;
}

}  // namespace lumvik
