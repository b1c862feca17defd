/*
 * Turns an error stack into a JSON array of frames. The text is cut into lines, frame_of tries to
 * read each as a call, and lines it cannot read are passed over. Stacks list the innermost call
 * first, so the collected frames are reversed at the end.
 */
#include "core/reports/ui_stack.h"

#include <charconv>
#include <optional>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/base/utf8_text.h"

namespace lumvik {
namespace {

// A decimal number that fits in 64 bits; a leading '+' is accepted.
std::optional<std::uint64_t> line_number(std::string_view text) {
  // std::from_chars takes no leading plus sign, so it is removed first.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so "1.5" would pass as 1 without
  // the check on the end.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<nlohmann::json> frame_of(std::string_view line) {
  line = trim_unicode_white_space(line);
  std::string_view function;
  std::string_view location;
  if (line.starts_with("at ")) {
    const std::string_view rest = line.substr(3);
    location = rest;
    if (rest.ends_with(')')) {
      const std::string_view inner = rest.substr(0, rest.size() - 1);
      // Without " (" the location keeps its closing bracket, the column then reads "2)" and the
      // line gives no frame.
      if (const std::size_t open = inner.find(" ("); open != std::string_view::npos) {
        function = inner.substr(0, open);
        location = inner.substr(open + 2);
      }
    }
  } else if (const std::size_t at = line.find('@'); at != std::string_view::npos) {
    function = line.substr(0, at);
    location = line.substr(at + 1);
  } else {
    location = line;
  }
  const std::size_t column_colon = location.rfind(':');
  if (column_colon == std::string_view::npos) return std::nullopt;
  const std::size_t line_colon = location.substr(0, column_colon).rfind(':');
  if (line_colon == std::string_view::npos) return std::nullopt;
  const auto column = line_number(location.substr(column_colon + 1));
  const auto row = line_number(location.substr(line_colon + 1, column_colon - line_colon - 1));
  const std::string_view file = location.substr(0, line_colon);
  if (!column || !row || file.empty()) return std::nullopt;
  nlohmann::json frame = {{"abs_path", std::string(file)}, {"lineno", *row}, {"colno", *column}, {"in_app", true}};
  if (!function.empty()) frame["function"] = std::string(function);
  return frame;
}

}  // namespace

nlohmann::json parse_ui_stack(std::string_view stack) {
  std::vector<nlohmann::json> frames;
  std::size_t start = 0;
  // start may equal the size after a final line feed; that last, empty line gives no frame and
  // ends the loop.
  while (start <= stack.size() && frames.size() < kMaxUiStackFrames) {
    std::size_t end = stack.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = stack.size();
    std::string_view line = stack.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (auto frame = frame_of(line)) frames.push_back(std::move(*frame));
    if (last) break;
    start = end + 1;
  }
  nlohmann::json out = nlohmann::json::array();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) out.push_back(std::move(*it));
  return out;
}

}  // namespace lumvik
