// Writes the fuzz targets' seeds from the project generator: seeds DIR makes DIR/<target>/.
#include <filesystem>
#include <fstream>
#include <string>

#include "soundswitch/autoloops/factory_table.h"
#include "soundswitch/format/container_writer.h"
#include "soundswitch/generator/preferences_file.h"
#include "soundswitch/generator/sample_autoloop.h"
#include "soundswitch/generator/sample_index.h"
#include "soundswitch/generator/venue_file.h"

namespace fs = std::filesystem;
using namespace lumvik;

namespace {

// The prefix goes ahead of the bytes, for the targets that take control bytes in front of the
// file.
void seed(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes, std::string prefix = {}) {
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out << prefix;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void seed_text(const fs::path& dir, const std::string& name, const std::string& text) {
  seed(dir, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path root = argv[1];
  const auto venues = built_in_venues();
  // The shapes go from two venues down to none, so the seeds include an autoloop with nothing in
  // it for a venue.
  const generator::SampleShape shapes[] = {
      {{venues[0], venues[1]}, 2, 2, 1, 16, 13, 1}, {{venues[2]}, 1, 1, 0, 32, 12, 2}, {{}, 0, 0, 0, 8, 13, 3}};
  int n = 0;
  for (const auto& shape : shapes) {
    const auto bytes = write_container(generator::sample_autoloop(shape));
    seed(root / "container", "autoloop" + std::to_string(n), bytes);
    // The autoloop target takes its slot from the first byte: 1, 10 and 19 here, all among the
    // slots 1, 10, 19... that its factory table holds. The second byte stays below 0x80, so the
    // index record is passed too, with bars of 32, 64 and 128 (16 shifted by the byte modulo 4).
    seed(root / "autoloop", "slot" + std::to_string(n), bytes, std::string{static_cast<char>(1 + 9 * n), static_cast<char>(1 + 9 * n)});
    // An even first byte picks the autoloop branch, which ignores the second. The braces make a
    // two-character string that keeps the 0 byte; with parentheses, 0 would be a repeat count and
    // the prefix would be empty.
    seed(root / "rewrite", "autoloop" + std::to_string(n), bytes, std::string{0, static_cast<char>(39)});
    ++n;
  }
  std::vector<std::uint8_t> index;
  write_index_file(generator::factory_index_file(kIndexKind, {{1, "Dynamic Autoloop 1", 16}, {10, "Mine", 32}}), index);
  seed(root / "index", "index", index);
  // Odd picks the index branch, and byte 9 means slot 1 + 9 = 10, which "Mine" already holds, so
  // the send meets a slot that is listed.
  seed(root / "rewrite", "index", index, std::string{1, 9});
  write_index_file(generator::factory_index_file(kIndexExKind, {{33, "Dynamic Autoloop 9", 16}, {128, "Last", 8}}), index);
  seed(root / "index", "index-ex", index);
  // Byte 39 means slot 40, within this kind's range of 33 to 128 but not listed, so the send has
  // to add a record.
  seed(root / "rewrite", "index-ex", index, std::string{1, 39});
  seed(root / "preferences", "binary", generator::preferences_plist("/Users/dj/Club.ssproj", generator::PlistForm::binary));
  // The path has a space at each end, so the target also starts from one that is not trimmed.
  seed(root / "preferences", "xml", generator::preferences_plist(" /Users/dj/Club.ssproj ", generator::PlistForm::xml));
  seed_text(root / "ssproj", "full", R"({"id":"p-1","version":{"major":2,"minor":11,"hotfix":0,"build":7}})");
  // The minor version is a JSON fraction here, and the id, hotfix and build are absent.
  seed_text(root / "ssproj", "fraction", R"({"version":{"major":2,"minor":11.0}})");
  seed_text(root / "text_guid", "guid", "{00112233-4455-6677-8899-aabbccddeeff}");
  // A count of 4 covers the three letters and the closing 0 unit.
  seed(root / "text_guid", "text", {4, 0, 0, 0, 'C', 0, 'l', 0, 'u', 0, 0, 0});
  // Venue files: the sample, one with looks in its slots, one without the first run of slots
  // or a Position list.
  std::vector<std::uint8_t> venue_file;
  generator::VenueFileSpec venue = generator::sample_venue_file();
  generator::write_venue_file(venue, venue_file);
  seed(root / "send_sections", "sample", venue_file);
  // The same spec is edited step by step, so the order counts: the last seed is built on this
  // one's looks. The arrow needs the sample's first venue to have a slot table.
  venue.venues[0].look_slots->looks = {{5, "Red", {{1, 1.0}}, 1.5}, {40, "Blue", {{2, 0.5}}, 0}};
  generator::write_venue_file(venue, venue_file);
  seed(root / "send_sections", "looks", venue_file);
  venue.venues[0].look_slots->first_run = false;
  venue.venues[0].look_slots->bank_names.reset();
  venue.positions.clear();
  generator::write_venue_file(venue, venue_file);
  seed(root / "send_sections", "second-run-only", venue_file);
  return 0;
}
