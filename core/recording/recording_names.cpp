/*
 * Makes file names out of display names and vets names that are handed in. A display name is
 * decoded to code points, cleaned, trimmed and cut, then numbered until no recording or music file
 * holds the name. A handed-in name is never cleaned: it is joined to the folder as it stands or
 * refused.
 */
#include "core/recording/recording_names.h"

#include <locale.h>
#include <sys/stat.h>
#include <wctype.h>

#include <cstdint>
#include <vector>

#include "core/base/utf8_text.h"
#include "core/recording/recording_file.h"

namespace lumvik {

namespace {

// Letters and digits of any script, by the C library's Unicode tables (its own locale
// object, so the process locale is never touched).
bool is_alphanumeric(char32_t code) {
  if (code < 0x80) return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  // Made once, on the first non-ASCII character, and kept for the life of the process. If it
  // cannot be made, every non-ASCII letter counts as not alphanumeric and becomes "-" in the
  // sanitized name.
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) return false;
  return iswalnum_l(static_cast<wint_t>(code), utf8) != 0;
}

bool is_white_space(char32_t code) {
  switch (code) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return code >= 0x2000 && code <= 0x200A;
  }
}

bool path_exists(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string sanitize_recording_name(std::string_view display_name) {
  std::vector<char32_t> chars = decode_utf8_lossy(display_name);
  // Replacing comes before trimming, so a leading tab is already "-" by then and stays, while
  // outer spaces go: " Tour/1 " ends as "Tour-1".
  for (auto& code : chars) {
    bool kept = is_alphanumeric(code) || code == U' ' || code == U'-' || code == U'_' || code == U'(' || code == U')' ||
                code == U'.';
    if (!kept) code = U'-';
  }
  std::size_t begin = 0;
  std::size_t end = chars.size();
  while (begin < end && is_white_space(chars[begin])) ++begin;
  while (end > begin && is_white_space(chars[end - 1])) --end;
  // Counts code points, not bytes, so the cut cannot split a multi-byte character.
  end = std::min(end, begin + 80);
  std::string out;
  for (std::size_t i = begin; i < end; ++i) append_utf8(out, chars[i]);
  return out.empty() ? "Show" : out;
}

std::filesystem::path unique_recording_path(const std::filesystem::path& folder, std::string_view display_name) {
  const std::string base = sanitize_recording_name(display_name);
  // Number 1 stands for the bare name; with "Show" taken, the next one tried is "Show (2)".
  for (std::uint64_t number = 1;; ++number) {
    std::string stem = number == 1 ? base : base + " (" + std::to_string(number) + ")";
    auto candidate = folder / (stem + "." + kRecordingExtension);
    // Music of an earlier recording of this name, in either naming (appended to the whole
    // file name, or in place of the extension), keeps the name taken.
    bool taken = path_exists(candidate);
    for (const char* music : {"wav", "m4a"}) {
      if (taken) break;
      taken = path_exists(candidate.native() + "." + music) || path_exists(folder / (stem + "." + music));
    }
    if (!taken) return candidate;
  }
}

Result<std::filesystem::path> check_recording_name(const std::filesystem::path& folder, std::string_view name) {
  // The length 3 is spelled out because the set ends in a NUL: measured as a C string it would
  // stop after the two slashes.
  if (name.empty() || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return fail(kInvalidRecordingName);
  }
  return folder / std::filesystem::path(std::string(name));
}

}  // namespace lumvik
