/*
 * Runs base64_encode over pairs of plain and encoded text.
 */
#include "platform/base64.h"

#include <gtest/gtest.h>

namespace lumvik {
namespace {

TEST(Base64, encodes_with_padding_for_every_tail_length) {
  // The explicit length 3 keeps the trailing zero byte, which a plain literal would lose: ff fe 00
  // gives //4A.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [plain, encoded] : cases) {
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
    EXPECT_EQ(base64_encode(bytes), encoded) << encoded;
  }
}

}  // namespace
}  // namespace lumvik
