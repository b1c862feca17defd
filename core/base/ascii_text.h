#pragma once
// ASCII-only text comparisons for names fixed by a format (file extensions, entry names),
// where other scripts have nothing to fold.

#include <string_view>

namespace lumvik {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal when A-Z and a-z are taken as one; every other byte must match exactly.
constexpr bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace lumvik
