// A generated project folder read back through every reader.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/files/tests/temp_folder.h"
#include "soundswitch/autoloops/autoloop_slots.h"
#include "soundswitch/generator/project_folder.h"
#include "soundswitch/project/project_read.h"

namespace lumvik {
namespace {

// Slot 41 is written with a damaged field while the others stay whole, which shows that one bad
// autoloop file doesn't stop its neighbours from being read.
TEST(ProjectFolder, reads_back_through_the_readers_with_one_field_broken_on_request) {
  testing::TempFolder folder;
  const auto description = nlohmann::json::parse(R"({
    "ssproj": {"id": "p-1", "version": {"major": 2, "minor": 11}},
    "autoloops": [
      {"slot": 5, "name": "Dynamic Autoloop 5", "venues": ["c0ffee00-1234-4abc-9def-0123456789ab"]},
      {"slot": 40, "name": "Mine", "bars": 32, "subVersion": 12, "movements": 0},
      {"slot": 41, "name": "Broken", "breakField": 1}
    ]})");
  // The folder must be complete before any reader runs, so a failed write ends the test here.
  ASSERT_TRUE(generator::write_project_folder(description, folder.path()));
  const auto project = read_project(folder.path().string());
  ASSERT_TRUE(project) << project.error().text();
  EXPECT_EQ(project->id, "p-1");
  const auto first = read_project_index_file(folder.path(), kIndexFileName);
  const auto second = read_project_index_file(folder.path(), kIndexExFileName);
  ASSERT_TRUE(first && second);
  // Slot 5 belongs to the first index file; slots 40 and 41 are above 32 and go into the second.
  EXPECT_EQ(second->records.size(), 2u);
  const auto table = project_factory_table(project->venue_file.view());
  std::vector<SlotEntry> slots;
  for (const std::uint32_t n : {5u, 40u, 41u, 42u}) read_slot_autoloop(folder.path(), first->records, second->records, table, n, slots);
  // The description gives no bars for slot 5, so the generator's default of 16 shows up here.
  EXPECT_EQ(std::get<AutoloopFacts>(slots[0].outcome).bars, 16u);
  EXPECT_EQ(std::get<AutoloopFacts>(slots[1].outcome).bars, 32u);
  // This is the field that breakField 1 damages.
  EXPECT_EQ(std::get<FormatError>(slots[2].outcome).text(), "at 4: the container's version isn't what the format says");
  EXPECT_TRUE(std::holds_alternative<NoAutoloopFile>(slots[3].outcome));
  // "x" isn't a valid venue id, so the generator must refuse it. This comes last because it
  // targets the folder read above.
  EXPECT_FALSE(generator::write_project_folder(nlohmann::json::parse(R"({"venueFile": {"venues": [{"id": "x"}]}})"),
                                               folder.path()));
}

}  // namespace
}  // namespace lumvik
