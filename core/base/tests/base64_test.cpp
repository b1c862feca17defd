/*
 * Checks the Base64 pair in both directions: known texts encode and decode back, and variants of
 * the standard form are refused.
 */
#include "core/base/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace lumvik {
namespace {

// The span borrows from `text`, which must outlive it.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Base64, encodes_with_padding_for_every_tail_length_and_reads_it_back) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},     {"fo", "Zm8="},
      {"foo", "Zm9v"},  {"foob", "Zm9vYg=="}, {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(encode_base64(bytes_of(plain)), encoded) << encoded;
    const auto decoded = decode_base64(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain) << encoded;
  }
}

TEST(Base64, reads_only_canonical_padded_standard_text) {
  // Among them are missing padding, the URL-safe alphabet, padding in the wrong place and a space.
  // "AR==" carries a set bit beyond its one byte, which "AQ==" does not.
  for (const char* bad : {"AQ", "AQI", "A-_=", "AQ=A", "AR==", "AQ ID", "====", "A==="}) {
    EXPECT_FALSE(decode_base64(bad)) << bad;
  }
}

}  // namespace
}  // namespace lumvik
