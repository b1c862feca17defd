#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/desktop/open_in_browser.h"
#include "core/files/tests/temp_folder.h"

namespace lumvik {
namespace {

using testing::read_text;
using testing::TempFolder;
using testing::write_text;

// The opener runs on its own: give it up to ten seconds to leave its trace.
void wait_for(const std::filesystem::path& path) {
  for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(OpenInBrowser, passes_the_address_as_one_argument_without_a_shell) {
  TempFolder folder;
  const auto opener = folder / "opener";
  const auto seen = folder / "seen";
  write_text(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + seen.string() + ".part' && mv '" + seen.string() +
                         ".part' '" + seen.string() + "'\n");
  ::chmod(opener.c_str(), 0755);
  const std::string address = "https://example.org/a b;touch '" + (folder / "injected").string() + "'";
  ASSERT_TRUE(open_in_browser(address, opener.c_str()));
  wait_for(seen);
  EXPECT_EQ(read_text(seen), "1\n" + address + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "injected"));
}

// The opener stays until the test lets it go; had the call waited for it, the opener would
// have given up on its own and written "done" before the call came back.
TEST(OpenInBrowser, answers_while_the_opener_still_runs) {
  TempFolder folder;
  const auto opener = folder / "opener";
  const std::string go = (folder / "go").string();
  const std::string done = (folder / "done").string();
  write_text(opener, "#!/bin/sh\ni=0\nwhile [ ! -e '" + go + "' ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\ntouch '" +
                         done + "'\n");
  ::chmod(opener.c_str(), 0755);
  ASSERT_TRUE(open_in_browser("https://example.org/", opener.c_str()));
  EXPECT_FALSE(std::filesystem::exists(done));
  write_text(go, "");
  wait_for(done);
  EXPECT_TRUE(std::filesystem::exists(done));
}

// Files a library opened without close-on-exec stay behind: the opener has only 0, 1 and 2
// (its shell may hold the script open besides).
TEST(OpenInBrowser, the_opener_inherits_no_descriptor_past_the_standard_three) {
  TempFolder folder;
  const int leaked = ::open("/dev/urandom", O_RDONLY);  // as a library opens it: no close-on-exec
  ASSERT_GE(leaked, 3);
  const auto opener = folder / "opener";
  const auto seen = folder / "seen";
  write_text(opener, "#!/bin/sh\nfor fd in /proc/$$/fd/*; do readlink \"$fd\"; done > '" + seen.string() +
                         ".part' && mv '" + seen.string() + ".part' '" + seen.string() + "'\n");
  ::chmod(opener.c_str(), 0755);
  ASSERT_TRUE(open_in_browser("https://example.org/", opener.c_str()));
  wait_for(seen);
  ::close(leaked);
  const std::string listed = read_text(seen);
  EXPECT_EQ(listed.find("/dev/urandom"), std::string::npos) << listed;
}

TEST(OpenInBrowser, fails_with_the_systems_text_when_the_program_cannot_start) {
  auto opened = open_in_browser("https://example.org/", "/nonexistent/xdg-open");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().message, "No such file or directory");
}

}  // namespace
}  // namespace lumvik
