/*
 * Checks the UTF-8 helpers against each other on sound and broken byte sequences, then the
 * trimming of white space and the cutting of long quotations.
 */
#include "core/base/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lumvik {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8Text, replaces_each_maximal_ill_formed_subsequence_with_one_replacement_character) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // How many replacements appear depends on how far a sequence was still valid. E2 82 is a sound
  // beginning and counts once. After ED only 80 to 9F may follow, so A0 breaks the sequence at
  // once and all three bytes count singly; F4 90 fails likewise.
  const Case cases[] = {
      {"plain and multi-byte text stays", "Caf\xC3\xA9 \xF0\x9F\x8E\xA7", "Caf\xC3\xA9 \xF0\x9F\x8E\xA7"},
      {"a sequence cut short is one", "a\xE2\x82", "a" + kFffd},
      {"a cut sequence before a letter", "\xF0\x9F\x8E" "A", kFffd + "A"},
      {"a lone continuation byte", "\x80x", kFffd + "x"},
      {"a byte that never starts a sequence", "\xFF", kFffd},
      {"an overlong form is two", "\xC0\xAF", kFffd + kFffd},
      {"a surrogate is three", "\xED\xA0\x80", kFffd + kFffd + kFffd},
      {"above U+10FFFF is four", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_or_replacement(c.bytes), c.text) << c.name;
    // Replacement changes only ill-formed text, so bytes equal to the expected text mean the input
    // was valid.
    EXPECT_EQ(is_utf8(c.bytes), c.bytes == c.text) << c.name;
    EXPECT_EQ(decode_utf8(c.bytes).has_value(), c.bytes == c.text) << c.name;
    std::string reencoded;
    // Decoding and encoding again must give the same text as direct replacement.
    for (const char32_t scalar : decode_utf8_lossy(c.bytes)) append_utf8(reencoded, scalar);
    EXPECT_EQ(reencoded, c.text) << c.name;
  }
}

TEST(Utf8Text, trims_unicode_white_space_and_keeps_bytes_that_are_not_utf8) {
  EXPECT_EQ(trim_unicode_white_space("\xE3\x80\x80 Club\xC2\xA0\t"), "Club");
  // FF is not white space, so trimming stops at it and leaves it unreplaced.
  EXPECT_EQ(trim_unicode_white_space(" \xFF "), "\xFF");
  EXPECT_EQ(trim_unicode_white_space("\xE2\x80\xA8"), "");
}

}  // namespace
}  // namespace lumvik

namespace lumvik {
namespace {

TEST(Utf8Text, quotes_at_most_a_prefix_cut_on_a_character) {
  EXPECT_EQ(quoted_prefix("short", 10), "short");
  EXPECT_EQ(quoted_prefix(std::string(10'000'000, 'x'), 5), "xxxxx\u2026");
  // The limit counts bytes: a cut at 3 would split the first é, so the text ends after "ab".
  EXPECT_EQ(quoted_prefix("ab\u00E9\u00E9", 3), "ab\u2026");  // é takes two bytes
  EXPECT_EQ(quoted_prefix("a\xFF", 10), "a\uFFFD");
}

}  // namespace
}  // namespace lumvik
