#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/desktop/open_in_browser.h"
#include "core/files/tests/temp_folder.h"

namespace lumvik {
namespace {

using testing::read_text;
using testing::TempFolder;
using testing::write_text;

TEST(OpenInBrowser, passes_the_address_as_one_argument_without_a_shell) {
  TempFolder folder;
  const auto opener = folder / "opener";
  const auto seen = folder / "seen";
  write_text(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + seen.string() + "'\n");
  ::chmod(opener.c_str(), 0755);
  const std::string address = "https://example.org/a b;touch '" + (folder / "injected").string() + "'";
  ASSERT_TRUE(open_in_browser(address, opener.c_str()));
  EXPECT_EQ(read_text(seen), "1\n" + address + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "injected"));
}

TEST(OpenInBrowser, fails_with_the_systems_text_when_the_program_cannot_start) {
  auto opened = open_in_browser("https://example.org/", "/nonexistent/xdg-open");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().message, "No such file or directory");
}

}  // namespace
}  // namespace lumvik
