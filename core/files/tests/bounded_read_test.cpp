/*
 * Checks read_regular_file and RegularFile against real entries in a temporary folder: the size
 * limit, the refusal of anything but a regular file, and reading through a file that is already
 * open. Each test builds its own folder, so none relies on what another left behind.
 */
#include "core/files/bounded_read.h"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "core/files/tests/temp_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::write_text;

TEST(BoundedRead, ReadsARegularFileUpToItsLimitAndRefusesOneByteMore) {
  TempFolder folder;
  write_text(folder / "ten", "0123456789");
  EXPECT_EQ(read_regular_file(folder / "ten", 10).value(), "0123456789");
  EXPECT_EQ(read_regular_file(folder / "ten", 100).value(), "0123456789");
  auto refused = read_regular_file(folder / "ten", 9);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, FileReadFailure::too_big);
  EXPECT_EQ(refused.error().message, (folder / "ten").string() + ": larger than 9 bytes");
}

TEST(BoundedRead, RefusesWhatIsNotARegularFileWithoutWaitingOnIt) {
  TempFolder folder;
  write_text(folder / "file", "x");
  // Nothing opens this pipe for writing, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_directory(folder / "folder");
  fs::create_symlink(folder / "file", folder / "link");
  // This device never reports an end of file. It is reached with Links::follow, so the refusal
  // must come from its type and not from the link or the size limit.
  fs::create_symlink("/dev/zero", folder / "zero");

  struct Case {
    const char* name;
    Links links;
    FileReadFailure kind;
  };
  for (const Case& c : {Case{"pipe", Links::follow, FileReadFailure::not_a_file},
                        Case{"folder", Links::follow, FileReadFailure::not_a_file},
                        Case{"zero", Links::follow, FileReadFailure::not_a_file},
                        Case{"link", Links::refuse, FileReadFailure::not_a_file},
                        Case{"absent", Links::follow, FileReadFailure::missing}}) {
    auto read = read_regular_file(folder / c.name, 1 << 20, c.links);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.error().kind, c.kind) << c.name << ": " << read.error().message;
  }
  EXPECT_EQ(read_regular_file(folder / "link", 10, Links::follow).value(), "x");
}

TEST(BoundedRead, KeepsWhatFstatSawOfTheOpenedFile) {
  TempFolder folder;
  write_text(folder / "file", "abc");
  auto file = RegularFile::open(folder / "file");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->info().st_size, 3);
  // Replaced after the open: the opened file is still the one read.
  write_text(folder / "other", "replacement");
  // rename changes only the directory entry: the first file's data lives on while a descriptor
  // holds it open, so "abc" comes back.
  fs::rename(folder / "other", folder / "file");
  EXPECT_EQ(file->read_all(100).value(), "abc");
}

}  // namespace
}  // namespace lumvik
