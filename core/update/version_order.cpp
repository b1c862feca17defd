/*
 * Turns a version text into numbers and pre-release identifiers, and orders two such results. The
 * parser cuts the text from the right: build data goes first, then the pre-release, and the rest
 * must be exactly three numbers. Build data is checked for form and then dropped, so 1.0.0+a and
 * 1.0.0+b compare equal. The ordering relies on what the parser refuses, above all leading zeros,
 * because it ranks numeric identifiers by their length.
 */
#include "core/update/version_order.h"

#include <algorithm>
#include <charconv>

namespace lumvik {
namespace {

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// A number without leading zeros.
std::optional<std::uint64_t> number(std::string_view text) {
  // "0" passes but "01" does not. A value past 64 bits, such as 18446744073709551616, makes
  // from_chars report an error and so gives no number.
  if (!all_digits(text) || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Keeps empty parts: "1..2" gives three and an empty text gives one. Callers refuse these through
// is_identifier or number.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

int compare_identifiers(std::string_view a, std::string_view b) {
  const bool a_number = all_digits(a);
  const bool b_number = all_digits(b);
  if (a_number && b_number) {
    // Without leading zeros the longer number is the larger, so "10" beats "9" although it sorts
    // first as text.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
  if (a_number != b_number) return a_number ? -1 : 1;  // numbers come first
  const int order = a.compare(b);
  return order < 0 ? -1 : (order == 0 ? 0 : 1);
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
  // Build data may itself contain "-", so it has to go before the search for a dash: 1.0.0+a-b has
  // no pre-release.
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    for (auto part : split(text.substr(plus + 1), '.')) {
      if (!is_identifier(part)) return std::nullopt;
    }
    text = text.substr(0, plus);
  }
  Version version;
  // Only the first dash separates: 1.0.0-x-y has the single identifier "x-y".
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    for (auto part : split(text.substr(dash + 1), '.')) {
      if (!is_identifier(part) || (all_digits(part) && !number(part))) return std::nullopt;
      version.pre_release.emplace_back(part);
    }
    text = text.substr(0, dash);
  }
  const auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  const auto major = number(core[0]);
  const auto minor = number(core[1]);
  const auto patch = number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

int compare_versions(const Version& a, const Version& b) {
  for (auto [x, y] : {std::pair{a.major, b.major}, std::pair{a.minor, b.minor}, std::pair{a.patch, b.patch}}) {
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.pre_release.empty() != b.pre_release.empty()) return a.pre_release.empty() ? 1 : -1;
  const std::size_t shared = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < shared; ++i) {
    if (const int order = compare_identifiers(a.pre_release[i], b.pre_release[i]); order != 0) return order;
  }
  // The shared identifiers are equal, so the longer list is newer: 1.0.0-a comes before 1.0.0-a.1.
  if (a.pre_release.size() == b.pre_release.size()) return 0;
  return a.pre_release.size() < b.pre_release.size() ? -1 : 1;
}

}  // namespace lumvik
