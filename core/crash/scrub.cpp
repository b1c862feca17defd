/*
 * Rewrites report text in two passes, home folders first and IPv4 addresses second, and applies
 * that to chosen members of an event. Each pass walks its input once from left to right and builds
 * a new string, copying what it does not recognise. The event walk tolerates any JSON shape: a
 * member that is missing or has an unexpected type is left as it is.
 */
#include "core/crash/scrub.h"

#include "core/base/ascii_text.h"
#include "core/base/utf8_text.h"

#include <nlohmann/json.hpp>

namespace lumvik {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_alnum(char c) { return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Letters and digits of any script: ASCII ones, and every other character that is neither
// white space nor in the common punctuation and symbol blocks.
bool is_letter_or_digit(char32_t c) {
  if (c < 0x80) return is_ascii_alnum(static_cast<char>(c));
  if (is_unicode_white_space(c)) return false;
  // Of the Latin-1 symbols, only the ordinal signs, superscript digits, the micro sign and the
  // fractions count as letters or digits.
  if (c >= 0xA0 && c <= 0xBF) return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA ||
                                     (c >= 0xBC && c <= 0xBE);
  // The multiplication and division signs sit among the accented Latin letters and have to be
  // picked out singly.
  if (c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return c >= 0x2070 && c <= 0x209F;  // punctuation, symbols; sub/superscripts count
  if (c >= 0x3000 && c <= 0x303F) return false;
  if (c >= 0xFE10 && c <= 0xFE6F) return false;
  if (c >= 0xFF00 && c <= 0xFF0F) return false;
  if (c >= 0xE000 && c <= 0xF8FF) return false;  // private use
  if (c == 0xFFFD) return false;
  return true;
}

// Whether the output so far ends in a letter, a digit or ':'.
bool keeps_separators_after(const std::string& out) {
  if (out.empty()) return false;
  if (out.back() == ':') return true;
  // The last character may take several bytes, so the search steps back over UTF-8 continuation
  // bytes, to four bytes at most. The decoded character must end exactly at the end of the output;
  // a broken tail counts as no letter.
  std::size_t start = out.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(out[start]) & 0xC0) == 0x80 && out.size() - start < 4) --start;
  const Utf8Step step = decode_utf8_step(out, start);
  return step.scalar && start + step.length == out.size() && is_letter_or_digit(*step.scalar);
}

// The end of the home-folder piece that starts with the separator run at `run`, whose
// component begins at `start`; nothing when the component is no home folder.
std::optional<std::size_t> home_piece_end(std::string_view text, std::size_t start) {
  const auto word_at = [&](std::string_view word) {
    return text.size() - start >= word.size() && equal_ignoring_ascii_case(text.substr(start, word.size()), word);
  };
  for (std::string_view word : {std::string_view("users"), std::string_view("home")}) {
    if (!word_at(word)) continue;
    std::size_t at = start + word.size();
    // The word must be a whole component: "/homepage/x" is no home folder.
    if (at >= text.size() || !is_separator(text[at])) continue;
    while (at < text.size() && is_separator(text[at])) ++at;
    if (at == text.size()) continue;  // only separators follow: no name
    while (at < text.size() && !is_separator(text[at])) ++at;
    return at;
  }
  // The root account's folder has no name component after it, so the piece ends with the word
  // itself. "/rooted" does not match.
  if (word_at("root")) {
    const std::size_t at = start + 4;
    if (at == text.size() || is_separator(text[at])) return at;
  }
  return std::nullopt;
}

std::string scrub_home_folders(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Separators are handled as a whole run, so doubled ones such as the escaped backslashes in
    // "C:\\\\Users\\\\bob" are recognised too.
    const bool run_starts = is_separator(text[i]) && (i == 0 || !is_separator(text[i - 1]));
    if (!run_starts) {
      out.push_back(text[i++]);
      continue;
    }
    std::size_t start = i;
    while (start < text.size() && is_separator(text[start])) ++start;
    const auto end = home_piece_end(text, start);
    if (!end) {
      // No home folder here: the run is copied whole and the scan goes on at the component, which
      // cannot start another run.
      out.append(text.substr(i, start - i));
      i = start;
      continue;
    }
    if (keeps_separators_after(out)) out.append(text.substr(i, start - i));
    out.push_back('~');
    i = *end;
  }
  return out;
}

// The end of a dotted IPv4 address starting at `at`, or nothing.
std::optional<std::size_t> address_end(std::string_view text, std::size_t at) {
  for (int group = 0; group < 4; ++group) {
    if (group > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    std::size_t digits = 0;
    int value = 0;
    // Three digits at most are read per group, which also keeps the value small. In "1234.1.1.1"
    // the group stops at 123, the next character is no dot, and the text is no address.
    while (at < text.size() && is_ascii_digit(text[at]) && digits < 3) {
      value = value * 10 + (text[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || value > 255) return std::nullopt;
  }
  if (at == text.size()) return at;
  const char next = text[at];
  // A dot after the fourth group may end a sentence: "from 10.0.0.1." still matches, and the dot
  // stays. With a digit behind it, as in "1.2.3.4.5", the text is a longer dotted number and is
  // left alone.
  if (next == '.') {
    if (at + 1 == text.size() || !is_ascii_digit(text[at + 1])) return at;
    return std::nullopt;
  }
  if (is_ascii_alnum(next) || next == '_') return std::nullopt;
  return at;
}

std::string scrub_addresses(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // An address may not start in the middle of a word or number. This also stops a rejected one
    // from matching further in: after "1.2.3.4.5" fails at the 1, the 2 follows a dot and is not
    // tried.
    const bool may_start = is_ascii_digit(text[i]) &&
                           (i == 0 || !(is_ascii_alnum(text[i - 1]) || text[i - 1] == '.' || text[i - 1] == '_'));
    if (may_start) {
      if (const auto end = address_end(text, i)) {
        out += "<ip>";
        i = *end;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

void scrub_member(nlohmann::json& object, const char* key) {
  if (!object.is_object()) return;
  const auto found = object.find(key);
  if (found != object.end() && found->is_string()) *found = scrub_report_text(found->get<std::string>());
}

// The "values" list of an interface written as {"values": [...]}, or the list itself.
nlohmann::json* values_of(nlohmann::json& event, const char* key) {
  const auto found = event.find(key);
  if (found == event.end()) return nullptr;
  if (found->is_array()) return &*found;
  if (found->is_object()) {
    const auto values = found->find("values");
    if (values != found->end() && values->is_array()) return &*values;
  }
  return nullptr;
}

void scrub_frames(nlohmann::json& holder) {
  if (!holder.is_object()) return;
  const auto trace = holder.find("stacktrace");
  if (trace == holder.end() || !trace->is_object()) return;
  const auto frames = trace->find("frames");
  if (frames == trace->end() || !frames->is_array()) return;
  for (auto& frame : *frames) {
    scrub_member(frame, "filename");
    scrub_member(frame, "abs_path");
  }
}

}  // namespace

std::string scrub_report_text(std::string_view text) { return scrub_addresses(scrub_home_folders(text)); }

nlohmann::json scrub_report_event(nlohmann::json event) {
  if (!event.is_object()) return event;
  event.erase("server_name");
  scrub_member(event, "message");
  if (auto* exceptions = values_of(event, "exception")) {
    for (auto& exception : *exceptions) {
      scrub_member(exception, "value");
      scrub_frames(exception);
    }
  }
  if (auto* threads = values_of(event, "threads")) {
    for (auto& thread : *threads) scrub_frames(thread);
  }
  if (const auto logentry = event.find("logentry"); logentry != event.end()) scrub_member(*logentry, "message");
  scrub_member(event, "transaction");
  if (auto* breadcrumbs = values_of(event, "breadcrumbs")) {
    for (auto& breadcrumb : *breadcrumbs) scrub_member(breadcrumb, "message");
  }
  if (const auto extra = event.find("extra"); extra != event.end() && extra->is_object()) {
    // Only direct text values are rewritten; numbers, objects and arrays under extra keep their
    // content.
    for (auto& [key, value] : extra->items()) {
      if (value.is_string()) value = scrub_report_text(value.get<std::string>());
    }
  }
  return event;
}

}  // namespace lumvik
