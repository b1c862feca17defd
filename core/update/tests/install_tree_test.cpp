/*
 * Checks archive inspection and the install steps on real folders in a temporary place. Tree
 * builds a root with version 0.35.0 as the current one; the InstallTree tests find it through
 * find_install_tree(), as a running program would, and three of them go on to install. Results are
 * read back from the disk as link targets, file contents and the names left in the root.
 */
#include "core/update/install_tree.h"

#include <gtest/gtest.h>

#include "core/update/update_archive.h"
#include "update_test_support.h"

namespace lumvik {
namespace {

using namespace lumvik::testing;
namespace fs = std::filesystem;

TEST(UpdateArchive, refuses_entries_that_leave_the_tree_or_cannot_be_trusted) {
  EXPECT_TRUE(inspect_update_archive(program_archive()));
  // A valid program entry opens every case but the last, so the entries after it are what gets
  // refused; the last case fails for having no program.
  const ZipEntry program{"lumvik", "#!/bin/sh\n", S_IFREG | 0755};
  struct Case {
    std::vector<ZipEntry> entries;
    const char* error;
  };
  // The link "up" to "lib/.." would lead only to the tree's own root and is refused all the same.
  // "lib/x" and "share/x" sit beneath a name that an earlier entry made a link or a plain file.
  const Case cases[] = {
      {{program, {"../evil", "x"}}, "points outside"},
      {{program, {"a/../../evil", "x"}}, "points outside"},
      {{program, {"/etc/evil", "x"}}, "points outside"},
      {{program, {"a\\..\\evil", "x"}}, "points outside"},
      {{program, {"out", "../../etc", S_IFLNK | 0777}}, "links outside"},
      {{program, {"out", "/etc", S_IFLNK | 0777}}, "links outside"},
      {{program, {"up", "lib/..", S_IFLNK | 0777}}, "links outside"},
      {{program, {"lib", "sub", S_IFLNK | 0777}, {"lib/x", "y"}}, "behind a link"},
      {{program, {"share", "x"}, {"share/x", "y"}}, "behind a link or a file"},
      {{program, {"pipe", "", S_IFIFO | 0644}}, "neither a file"},
      {{{"share/readme", "no program"}}, "holds no program"},
  };
  for (const auto& c : cases) {
    const auto checked = inspect_update_archive(make_zip(c.entries));
    ASSERT_FALSE(checked) << c.error;
    // The expected text is a fragment of the message, so a refusal for another reason fails the
    // test.
    EXPECT_NE(checked.error().message.find(c.error), std::string::npos) << checked.error().message;
  }
  // libzip refuses to write a name twice: rename the second entry in the bytes (the reader
  // refuses such an archive as damaged).
  auto twice = make_zip({program, {"lumviX", "again"}});
  // A ZIP archive stores a name in the entry's local header and again in the central directory, so
  // the scan goes on after the first hit.
  for (std::size_t i = 0; i + 6 <= twice.size(); ++i) {
    if (std::equal(twice.begin() + i, twice.begin() + i + 6, std::string_view("lumviX").begin())) twice[i + 5] = 'k';
  }
  EXPECT_FALSE(inspect_update_archive(twice));

  const std::vector<std::uint8_t> garbage = {'P', 'K', 3, 4, 1, 2, 3};
  EXPECT_FALSE(inspect_update_archive(garbage));
  // A link pointing down into the tree is fine.
  EXPECT_TRUE(inspect_update_archive(make_zip({program, {"lib/libx.so.1", "elf"}, {"lib/libx.so", "libx.so.1", S_IFLNK | 0777}})));
}

// A tree as an install leaves it: root/lumvik-0.35.0/lumvik and root/current -> lumvik-0.35.0.
struct Tree {
  // Members initialise in declaration order: `root` is built from `folder` and `running` from
  // `root`, so this order must stay.
  TempFolder folder;
  fs::path root = folder / "lumvik";
  fs::path running = root / "lumvik-0.35.0";
  Tree() {
    write_text(running / "lumvik", "#!/bin/sh\necho old\n");
    // The target is a bare name, the form folder_named_by() accepts; with an absolute one an
    // install would record no "previous".
    fs::create_directory_symlink("lumvik-0.35.0", root / "current");
  }
};

TEST(InstallTree, is_found_only_where_current_leads_to_the_running_folder) {
  Tree tree;
  const auto found = find_install_tree(tree.running / "lumvik");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->root, fs::canonical(tree.root));
  EXPECT_EQ(found->running_dir, fs::canonical(tree.running));
  // The path keeps "current" in it instead of the resolved folder, so after a swap it leads to the
  // new version.
  EXPECT_EQ(found->current_program(), fs::canonical(tree.root) / "current/lumvik");

  write_text(tree.root / "lumvik-0.34.0/lumvik", "old");
  EXPECT_FALSE(find_install_tree(tree.root / "lumvik-0.34.0/lumvik"));  // not the current one
  EXPECT_FALSE(find_install_tree(tree.folder / "elsewhere/lumvik"));
}

TEST(InstallTree, an_install_swaps_current_keeps_the_old_tree_until_the_new_program_starts) {
  Tree tree;
  const InstallTree found = *find_install_tree(tree.running / "lumvik");
  const auto installed = install_update(found, "0.36.0", program_archive("#!/bin/sh\necho new\n"));
  ASSERT_TRUE(installed) << installed.error().message;
  EXPECT_EQ(fs::read_symlink(tree.root / "current"), "lumvik-0.36.0");
  EXPECT_EQ(read_text(tree.root / "current/lumvik"), "#!/bin/sh\necho new\n");
  // Compares the whole mode with 0755, so a lost execute bit and an extra write bit both fail.
  EXPECT_TRUE(fs::status(tree.root / "current/lumvik").permissions() == (fs::perms::owner_all | fs::perms::group_read |
                                                                           fs::perms::group_exec | fs::perms::others_read |
                                                                           fs::perms::others_exec));
  EXPECT_EQ(read_text(tree.root / "current/share/readme.txt"), "hello");
  EXPECT_TRUE(fs::exists(tree.running / "lumvik"));  // the old tree stays while it runs
  EXPECT_EQ(fs::read_symlink(tree.root / "previous"), "lumvik-0.35.0");

  // The old program at its next start: nothing to remove (it still runs from there).
  remove_previous_version(found);
  EXPECT_TRUE(fs::exists(tree.running));
  ASSERT_TRUE(install_update(found, "0.36.0", program_archive()));  // a second copy gets a fresh folder
  // The first install holds the name lumvik-0.36.0, so free_folder_name() moves on to the suffix
  // 2.
  EXPECT_EQ(fs::read_symlink(tree.root / "current"), "lumvik-0.36.0-2");
}

TEST(InstallTree, the_new_program_removes_the_folder_it_replaced) {
  Tree tree;
  const InstallTree old_program = *find_install_tree(tree.running / "lumvik");
  ASSERT_TRUE(install_update(old_program, "0.36.0", program_archive()));
  const InstallTree new_program = *find_install_tree(tree.root / "lumvik-0.36.0/lumvik");
  // "previous" names lumvik-0.35.0, which is neither where new_program runs nor where "current"
  // leads, so folder and link both go.
  remove_previous_version(new_program);
  EXPECT_FALSE(fs::exists(tree.running));
  // exists() would follow the link and report a dangling one as absent; is_symlink() looks at the
  // link itself.
  EXPECT_FALSE(fs::is_symlink(tree.root / "previous"));
  EXPECT_TRUE(fs::exists(tree.root / "current/lumvik"));
}

TEST(InstallTree, a_refused_archive_changes_nothing) {
  Tree tree;
  const InstallTree found = *find_install_tree(tree.running / "lumvik");
  const auto refused = install_update(found, "0.36.0", make_zip({{"lumvik", "x"}, {"../evil", "x"}}));
  ASSERT_FALSE(refused);
  EXPECT_EQ(fs::read_symlink(tree.root / "current"), "lumvik-0.35.0");
  EXPECT_FALSE(fs::exists(tree.folder / "evil"));
  // The listing includes dot names, so a leftover partial folder, a "previous" link or an "evil"
  // file unpacked one level up would raise the count.
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(tree.root)) left.push_back(entry.path().filename());
  EXPECT_EQ(left.size(), 2u);  // lumvik-0.35.0 and current
}

}  // namespace
}  // namespace lumvik
