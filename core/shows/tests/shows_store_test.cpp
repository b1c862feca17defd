/*
 * Checks how the store opens, rebuilds and writes its index, and how show names turn into ids.
 * Most store tests arrange files under a scratch "shows" folder, open the store, and compare the
 * index in memory with what index.json then holds. The revision tells whether opening wrote
 * anything: 0 means the index was taken as found, 1 that it was written once. The ShowNames tests
 * cover trimming and length, the id made from a name, and the search for a free id.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "core/shows/show_names.h"
#include "core/shows/shows_store.h"
#include "core/shows/tests/scratch_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using stores_test::file_text;
using stores_test::put_file;
using stores_test::ScratchFolder;

// The opened store together with the text of index.json right afterwards, so that memory and disk
// can be compared.
struct Opened {
  ShowsStore store;
  std::string index_text;
};

Opened open_store(const ScratchFolder& root) {
  auto store = load_shows_store(root / "shows", root / "Recordings");
  // A failed opening is recorded but does not stop the test, which goes on with an empty store.
  EXPECT_TRUE(store.has_value()) << (store ? "" : store.error().message);
  return {store ? *store : ShowsStore{}, file_text(root / "shows" / "index.json")};
}

std::vector<ShowInfo> shows(std::initializer_list<std::pair<const char*, const char*>> list) {
  std::vector<ShowInfo> out;
  for (auto [id, name] : list) out.push_back({id, name});
  return out;
}

// Not even the shows folder exists at the start, so opening has to make it, the default show's
// folder and the index. That is one index write, hence revision 1.
TEST(ShowsStore, OpensWithTheDefaultShowWhenThereIsNothing) {
  ScratchFolder root;
  auto [store, text] = open_store(root);
  EXPECT_EQ(store.index, (ShowsIndex{"my-venue", shows({{"my-venue", "My venue"}})}));
  EXPECT_TRUE(fs::is_directory(root / "shows" / "my-venue"));
  EXPECT_EQ(store.revision, 1u);
  EXPECT_TRUE(store.first_show);
  // Pins the exact bytes: "active" before "shows", two-space indentation and no line break at the
  // end.
  EXPECT_EQ(text,
            "{\n  \"active\": \"my-venue\",\n  \"shows\": [\n    {\n      \"id\": \"my-venue\",\n"
            "      \"name\": \"My venue\"\n    }\n  ]\n}");
}

// The files a damaged index was set aside as.
std::vector<fs::path> set_aside_indexes(const ScratchFolder& root) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(root / "shows")) {
    // Matching the prefix is enough, since the rest of the name depends on the time.
    if (entry.path().filename().string().starts_with("index.broken-")) found.push_back(entry.path());
  }
  return found;
}

// Index files that must be rebuilt from the folders a, b: what the damaged file still
// names keeps its name, and the damaged file is kept beside the new one.
TEST(ShowsStore, RebuildsADamagedOrEmptyIndexFromTheFoldersKeepingReadableNames) {
  struct Case {
    const char* label;
    std::string text;
    const char* name_of_a;  // b is always named like its folder
    bool set_aside;
  };
  const std::vector<Case> damaged = {
      {"empty shows list", R"({"active":"a","shows":[]})", "a", false},
      {"not JSON", R"({"active":"a","shows":[)", "a", true},
      {"text after the value", R"({"active":"a","shows":[{"id":"a","name":"A"}]} x)", "A", true},
      {"repeated key", R"({"active":"a","active":"a","shows":[{"id":"a","name":"A"}]})", "A", true},
      {"repeated key in a show", R"({"active":"a","shows":[{"id":"a","id":"a","name":"A"}]})", "A", true},
      {"missing key", R"({"shows":[{"id":"a","name":" A "}]})", "A", true},
      {"wrong type", R"({"active":"a","shows":[{"id":"a","name":7}]})", "a", true},
      {"id leaving the folder", R"({"active":"a","shows":[{"id":"../a","name":"A"}]})", "a", true},
      {"id of the parent", R"({"active":"..","shows":[{"id":"..","name":"A"}]})", "a", true},
      {"id of the folder itself", R"({"active":".","shows":[{"id":".","name":"A"}]})", "a", true},
      {"empty id", R"({"active":"","shows":[{"id":"","name":"A"}]})", "a", true},
      {"backslash id", R"({"active":"a\\b","shows":[{"id":"a\\b","name":"A"}]})", "a", true},
      {"NUL in id", R"({"active":"a\u0000","shows":[{"id":"a\u0000","name":"A"}]})", "a", true},
      {"nested too deeply", R"({"active":"a","shows":[{"id":"a","name":"A"},)" + std::string(600, '[') + "]}", "A", true},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.label);
    ScratchFolder root;
    // b is made before a, so a coming first in the result does not follow from the order of
    // creation.
    fs::create_directories(root / "shows" / "b");
    fs::create_directories(root / "shows" / "a");
    put_file(root / "shows" / "index.json", c.text);
    auto [store, written] = open_store(root);
    // a is active in each case, either because the damaged file still says so or because it is
    // first in the rebuilt list.
    EXPECT_EQ(store.index, (ShowsIndex{"a", shows({{"a", c.name_of_a}, {"b", "b"}})}));
    EXPECT_EQ(store.revision, 1u);
    EXPECT_FALSE(store.first_show);
    EXPECT_EQ(parse_shows_index(written), store.index);
    const auto aside = set_aside_indexes(root);
    // A wrong count stops the test here, before the first element is used below.
    ASSERT_EQ(aside.size(), c.set_aside ? 1u : 0u);
    if (c.set_aside) {
      EXPECT_EQ(file_text(aside[0]), c.text);
    }
  }
}

// What cannot be read as an index at all is moved aside whole, without waiting on it, and
// the shows it still names in order keep their names and the active one.
TEST(ShowsStore, SetsAsideAnIndexItCannotUseAndStartsAnyway) {
  // "old" has no folder in these cases, so a rebuild drops it even where its entry can be read.
  const std::string good =
      R"({"active":"gala","shows":[{"id":"club","name":"Club"},{"id":"gala","name":"Gala night"},{"id":"old","name":"Old"}]})";
  // "club" and the shows s0 to s999 make 1,001, one more than an index may list.
  std::string many = R"({"active":"club","shows":[{"id":"club","name":"Club"})";
  for (int i = 0; i < 1000; ++i) many += R"(,{"id":"s)" + std::to_string(i) + R"(","name":"S"})";
  many += "]}";
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> plant;
    std::vector<ShowInfo> expected;
    const char* active;
  };
  // The recovered shows lead in the index's own order, and "zeta", which no index names, follows
  // under its folder's name.
  const std::vector<ShowInfo> named = shows({{"club", "Club"}, {"gala", "Gala night"}, {"zeta", "zeta"}});
  // With nothing recovered, the folders are sorted and named after themselves, and the first of
  // them, "club", becomes active.
  const std::vector<ShowInfo> unnamed = shows({{"club", "club"}, {"gala", "gala"}, {"zeta", "zeta"}});
  // The cut falls inside the id "old", just before its closing quote, so the two shows ahead of it
  // are still whole. The oversized list names "club" but not "gala", which therefore gets its
  // folder's name. The last file is valid JSON followed by 2 MiB of spaces; its size alone rules
  // it out, and no names are taken from it.
  const std::vector<Case> cases = {
      {"one bad id", [&](const fs::path& p) { put_file(p, R"({"active":"gala","shows":[{"id":"club","name":"Club"},{"id":"gala","name":"Gala night"},{"id":"../x","name":"X"}]})"); }, named, "gala"},
      {"a cut file", [&](const fs::path& p) { put_file(p, good.substr(0, good.find("{\"id\":\"old\"") + 10)); }, named, "gala"},
      {"more shows than are kept", [&](const fs::path& p) { put_file(p, many); }, shows({{"club", "Club"}, {"gala", "gala"}, {"zeta", "zeta"}}), "club"},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, unnamed, "club"},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, unnamed, "club"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, unnamed, "club"},
      {"too big", [&](const fs::path& p) { put_file(p, good + std::string(2 << 20, ' ')); }, unnamed, "club"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchFolder root;
    // Made in reverse order, so a sorted result does not come from the order of creation.
    for (const char* folder : {"zeta", "gala", "club"}) fs::create_directories(root / "shows" / folder);
    c.plant(root / "shows" / "index.json");
    auto store = load_shows_store(root / "shows", root / "Recordings");
    ASSERT_TRUE(store) << store.error().message;
    EXPECT_EQ(store->index.shows, c.expected);
    EXPECT_EQ(store->index.active, c.active);
    EXPECT_EQ(parse_shows_index(file_text(root / "shows" / "index.json")), store->index);
    // Even a folder or a pipe is moved rather than deleted, which frees the name index.json for
    // the new file.
    EXPECT_EQ(set_aside_indexes(root).size(), 1u);
  }
}

// "A" is byte 0x41 and "a" is 0x61, so the capital comes first and is made active. A plain file in
// the shows folder is not taken for a show.
TEST(ShowsStore, RebuildSortsFolderNamesByTheirBytes) {
  ScratchFolder root;
  for (const char* name : {"b", "A", "a"}) fs::create_directories(root / "shows" / name);
  put_file(root / "shows" / "notes.txt", "not a show");
  auto [store, text] = open_store(root);
  EXPECT_EQ(store.index, (ShowsIndex{"A", shows({{"A", "A"}, {"a", "a"}, {"b", "b"}})}));
}

TEST(ShowsStore, ALoneMyVenueFolderIsTheDefaultShowOnlyWhileEmpty) {
  {
    ScratchFolder root;
    fs::create_directories(root / "shows" / "my-venue");
    // The empty folder gets the default show's name.
    EXPECT_EQ(open_store(root).store.index.shows, shows({{"my-venue", "My venue"}}));
  }
  {
    ScratchFolder root;
    // One document in the folder is enough to make it an ordinary show, named like its folder.
    put_file(root / "shows" / "my-venue" / "show.json", "{}");
    EXPECT_EQ(open_store(root).store.index.shows, shows({{"my-venue", "my-venue"}}));
  }
}

// In the array form position stands for the key: the active id, then the list, with a show as its
// id and name. Both forms may be mixed in one list, as the second text does.
TEST(ShowsStore, KeepsAReadableIndexAsItIs) {
  // Extra keys, keys out of order and the array form open unchanged and are not rewritten.
  const std::vector<std::string> readable = {
      R"({"shows":[{"name":"Club","id":"club","extra":1},{"id":"gala","name":"Gala"}],"active":"gala","x":[]})",
      R"(["gala",[["club","Club"],{"id":"gala","name":"Gala"}]])",
  };
  for (const std::string& text : readable) {
    SCOPED_TRACE(text);
    ScratchFolder root;
    put_file(root / "shows" / "index.json", text);
    auto [store, written] = open_store(root);
    EXPECT_EQ(store.index, (ShowsIndex{"gala", shows({{"club", "Club"}, {"gala", "Gala"}})}));
    // Revision 0 and the unchanged text together show that opening wrote nothing.
    EXPECT_EQ(store.revision, 0u);
    EXPECT_EQ(written, text);
  }
}

// The index is readable, so it is repaired rather than rebuilt: "club" stays listed under its name
// although it has no folder. The new active id is written back, which raises the revision to 1.
TEST(ShowsStore, MakesTheFirstShowActiveWhenTheActiveOneIsNotListed) {
  ScratchFolder root;
  put_file(root / "shows" / "index.json", R"({"active":"gone","shows":[{"id":"club","name":"Club"}]})");
  auto [store, written] = open_store(root);
  EXPECT_EQ(store.index.active, "club");
  EXPECT_EQ(store.revision, 1u);
  EXPECT_EQ(parse_shows_index(written)->active, "club");
}

TEST(ShowsStore, AFailedIndexWriteChangesNothing) {
  ScratchFolder root;
  auto [store, text] = open_store(root);
  // Planted after the opening, whose own index write needs this path free.
  fs::create_directories(root / "shows" / "index.json.tmp");  // the temporary file cannot be made
  ShowsIndex changed = store.index;
  changed.shows.push_back({"other", "Other"});
  auto written = write_shows_index(store, changed);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().message, "Is a directory");
  // Neither the store in memory nor the file took the change, so the two still agree.
  EXPECT_EQ(store.index.shows.size(), 1u);
  EXPECT_EQ(store.revision, 1u);
  EXPECT_EQ(file_text(root / "shows" / "index.json"), text);
}

// The .ssproj folder in the path is what gets the store refused. The refusal comes before anything
// is created, so that folder must not exist afterwards.
TEST(ShowsStore, RefusesToWriteTheIndexIntoASoundSwitchProject) {
  ScratchFolder root;
  auto store = load_shows_store(root / "Venue.ssproj" / "shows", root / "Recordings");
  ASSERT_FALSE(store.has_value());
  EXPECT_NE(store.error().message.find("lumvik never writes in a SoundSwitch project"), std::string::npos);
  EXPECT_FALSE(fs::exists(root / "Venue.ssproj"));
}

TEST(ShowNames, TrimsAndCountsCharacters) {
  struct Case {
    std::string name;
    std::string trimmed;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"  Club  ", "Club"},
      {"\u3000\tGala\u00A0\n", "Gala"},
      {"", ""},
      {" \u2003 ", ""},
      {std::string(61, 'x'), ""},
      {std::string(60, 'x'), std::string(60, 'x')},
      {[] { std::string s; for (int i = 0; i < 60; ++i) s += "\u00E9"; return s; }(),
       [] { std::string s; for (int i = 0; i < 60; ++i) s += "\u00E9"; return s; }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = validate_show_name(c.name);
    if (c.trimmed.empty()) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().message, "A show's name is 1\u201360 characters.");
    } else {
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(*result, c.trimmed);
    }
  }
}

TEST(ShowNames, MakesIdsFromNames) {
  // Letters become lower case, and a run of other characters turns into one dash, or into nothing
  // at the start or end. If nothing is left, the id is "show". Ids are cut at 40 characters after
  // that, so 39 letters and " b" keep the dash at the cut.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"My Venue!", "my-venue"},      {"!!!", "show"},
      {"\u00C9t\u00E9 2024", "t-2024"}, {"DJ_Set--2", "dj-set-2"},
      {std::string(39, 'a') + " b", std::string(39, 'a') + "-"},
      {std::string(50, 'z'), std::string(40, 'z')},
  };
  for (const auto& [name, id] : cases) EXPECT_EQ(show_id_base(name), id) << name;
}

TEST(ShowNames, NewIdsAvoidListedShowsFoldersAndRecordings) {
  struct Case {
    const char* label;
    void (*arrange)(const ScratchFolder&);
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"nothing in the way", [](const ScratchFolder&) {}, "club"},
      {"a folder in the shows folder", [](const ScratchFolder& r) { fs::create_directories(r / "shows" / "club"); },
       "club-2"},
      {"a file in the shows folder", [](const ScratchFolder& r) { put_file(r / "shows" / "club", ""); }, "club-2"},
      {"a recordings folder", [](const ScratchFolder& r) { fs::create_directories(r / "Recordings" / "club"); },
       "club-2"},
      {"both taken up to 2",
       [](const ScratchFolder& r) {
         // "club" is taken in one place and "club-2" in the other, so each candidate has to be
         // checked against both.
         fs::create_directories(r / "shows" / "club");
         fs::create_directories(r / "Recordings" / "club-2");
       },
       "club-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchFolder root;
    auto [store, text] = open_store(root);
    // Arranged after the opening; otherwise a "club" folder would be listed by the rebuild, and
    // the case would test the index instead of the disk.
    c.arrange(root);
    EXPECT_EQ(new_show_id(store, "Club"), c.expected);
  }
  ScratchFolder root;
  auto [store, text] = open_store(root);
  EXPECT_EQ(new_show_id(store, "My venue"), "my-venue-2");  // listed
}

}  // namespace
}  // namespace lumvik
