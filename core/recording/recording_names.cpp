#include "core/recording/recording_names.h"

#include <locale.h>
#include <sys/stat.h>
#include <wctype.h>

#include <cstdint>
#include <vector>

#include "core/recording/recording_file.h"

namespace lumvik {

namespace {

// Decodes UTF-8; a byte that does not start a valid sequence becomes U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    char32_t code = length == 1 ? lead : length ? (lead & (0x7F >> length)) : 0;
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (code < kMin[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    out.push_back(valid ? code : U'\uFFFD');
    i += valid ? length : 1;
  }
  return out;
}

void encode_utf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Letters and digits of any script, by the C library's Unicode tables (its own locale
// object, so the process locale is never touched).
bool is_alphanumeric(char32_t code) {
  if (code < 0x80) return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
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
  std::vector<char32_t> chars = decode_utf8(display_name);
  for (auto& code : chars) {
    bool kept = is_alphanumeric(code) || code == U' ' || code == U'-' || code == U'_' || code == U'(' || code == U')' ||
                code == U'.';
    if (!kept) code = U'-';
  }
  std::size_t begin = 0;
  std::size_t end = chars.size();
  while (begin < end && is_white_space(chars[begin])) ++begin;
  while (end > begin && is_white_space(chars[end - 1])) --end;
  end = std::min(end, begin + 80);
  std::string out;
  for (std::size_t i = begin; i < end; ++i) encode_utf8(chars[i], out);
  return out.empty() ? "Show" : out;
}

std::filesystem::path unique_recording_path(const std::filesystem::path& folder, std::string_view display_name) {
  const std::string base = sanitize_recording_name(display_name);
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
  if (name.empty() || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return fail(kInvalidRecordingName);
  }
  return folder / std::filesystem::path(std::string(name));
}

}  // namespace lumvik
