/*
 * Turns each argument into text with the piece() overload for its type, then walks the pattern
 * once. Inserted text is not scanned again, so a "{}" inside an argument stays.
 */
#pragma once
// "{}" placeholders filled in order (the toolchain's library has no std::format yet).

#include <concepts>
#include <string>
#include <string_view>

namespace lumvik {

namespace format_detail {
inline std::string piece(std::string_view text) { return std::string(text); }
inline std::string piece(const char* text) { return std::string(text); }
inline std::string piece(const std::string& text) { return text; }
inline std::string piece(char c) { return std::string(1, c); }
inline std::string piece(bool b) { return b ? "true" : "false"; }
template <std::integral T>
std::string piece(T n) { return std::to_string(n); }
}  // namespace format_detail

template <typename... Args>
std::string format_text(std::string_view pattern, const Args&... args) {
  // The extra empty string keeps the array from having no elements when there are no arguments.
  const std::string pieces[] = {format_detail::piece(args)..., std::string()};
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Placeholders beyond the arguments stay: "{} {}" with 1 gives "1 {}".
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next < sizeof...(Args)) {
      out += pieces[next++];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace lumvik
