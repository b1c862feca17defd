// Reads every autoloop slot of a typical generated SoundSwitch project (a 2 MiB venue file,
// 128 slot files of about 64 KiB) with a factory table that knows all of them, then reads a
// project whose venue file is 64 MiB and builds soundswitch_read's answer for it.
//
//   soundswitch_bench [rounds]     (default 10)
//
// Prints: the slot files' sizes, the time to read all 128 slots (median and worst of the
// rounds; goal: under 200 ms), the 64 MiB read and answer times, the answer's size and the
// process's peak memory after each stage.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/native/handlers/soundswitch_answers.h"
#include "soundswitch/autoloops/autoloop_slots.h"
#include "soundswitch/format/container_writer.h"
#include "soundswitch/generator/sample_autoloop.h"
#include "soundswitch/generator/sample_factory.h"
#include "soundswitch/generator/sample_index.h"
#include "soundswitch/generator/venue_file.h"
#include "soundswitch/project/project_files.h"
#include "soundswitch/project/project_read.h"

namespace {

using namespace lumvik;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long peak_mib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void write(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A venue file of `size` bytes: the sample's venues and Positions, then the built-in venues'
// records somewhere in the rest, as a project that holds them would.
Bytes venue_file_of_size(std::size_t size) {
  Bytes bytes;
  generator::write_venue_file(generator::sample_venue_file(), bytes);
  bytes.resize(size - 3 * 24, 0x5A);
  for (const Guid& venue : built_in_venues()) {
    const Bytes record = {4, 0, 0, 0};
    bytes.insert(bytes.end(), record.begin(), record.end());
    bytes.insert(bytes.end(), venue.bytes.begin(), venue.bytes.end());
    bytes.insert(bytes.end(), {1, 0, 0, 0});
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const fs::path root = fs::temp_directory_path() / ("lumvik-soundswitch-bench-" + std::to_string(::getpid()));
  const fs::path project = root / "typical.ssproj";
  fs::create_directories(project);

  // The typical project: every slot filled with a factory autoloop under its default name.
  const auto venues = built_in_venues();
  std::vector<std::pair<std::uint32_t, AutoloopFile>> factory;
  std::vector<generator::SlotRecord> records;
  std::size_t slot_bytes = 0;
  for (std::uint32_t slot = 1; slot <= kAutoloopSlots; ++slot) {
    AutoloopFile file = generator::sample_autoloop({{venues[0], venues[1], venues[2]}, 8, 150, 2, 16, 13, slot});
    const Bytes bytes = write_container(file);
    slot_bytes += bytes.size();
    write(project / autoloop_file_name(slot), bytes);
    records.push_back({slot, *default_autoloop_name(slot), 16});
    factory.emplace_back(slot, std::move(file));
  }
  for (const auto& [kind, name] : {std::pair{kIndexKind, kIndexFileName}, std::pair{kIndexExKind, kIndexExFileName}}) {
    Bytes bytes;
    write_index_file(generator::factory_index_file(kind, records), bytes);
    write(project / name, bytes);
  }
  write(project / kVenueFileName, venue_file_of_size(2u << 20));
  const FactoryTable table = generator::factory_table_of(factory);
  factory.clear();
  std::printf("slot files: 128, %.1f KiB on average\n", slot_bytes / 128.0 / 1024);

  std::vector<double> times;
  std::size_t matched = 0;
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    const auto read = read_project(project.string());
    const auto project_table = project_factory_table(read->venue_file.view(), table);
    const auto first = read_project_index_file(project, kIndexFileName);
    const auto second = read_project_index_file(project, kIndexExFileName);
    std::vector<SlotEntry> entries;
    for (std::uint32_t slot = 1; slot <= kAutoloopSlots; ++slot)
      read_slot_autoloop(project, first->records, second->records, project_table, slot, entries);
    times.push_back(ms_since(start));
    matched = static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const SlotEntry& e) {
      const auto* facts = std::get_if<AutoloopFacts>(&e.outcome);
      return facts && facts->factory_match == e.slot;
    }));
  }
  std::sort(times.begin(), times.end());
  std::printf("all 128 slots with the factory table: median %.1f ms, worst %.1f ms over %d rounds (goal < 200 ms); %zu recognised\n",
              times[times.size() / 2], times.back(), rounds, matched);
  std::printf("peak memory so far: %ld MiB\n", peak_mib());

  const fs::path big = root / "big.ssproj";
  fs::create_directories(big);
  write(big / kVenueFileName, venue_file_of_size(64u << 20));
  const long before = peak_mib();
  auto start = Clock::now();
  const auto read = read_project(big.string());
  const double read_ms = ms_since(start);
  start = Clock::now();
  const std::string answer = project_read_answer(*read);
  const double answer_ms = ms_since(start);
  std::printf("64 MiB venue file: read %.1f ms, answer built %.1f ms (%.1f MiB of JSON); peak memory %ld MiB (was %ld MiB)\n",
              read_ms, answer_ms, answer.size() / 1048576.0, peak_mib(), before);
  fs::remove_all(root);
  return 0;
}
