// send_looks_bench: one look sent into generated venue files of 1, 16 and 64 MiB, and into
// 64 MiB built so that every offset the string scan tries starts a string. Prints each time.
// Goal: under 3 s for the 64 MiB file of real shape. Beside the time each send took, the
// processor time it used (user and system), which a busy machine disturbs less.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "soundswitch-send/send/look_send.h"
#include "soundswitch/generator/venue_file.h"

namespace fs = std::filesystem;
using namespace lumvik;

namespace {

// The sample venue with `size` bytes of filler before the Position list: zeros, or a run of
// one-unit strings (count 1, then the NUL) that the scan must step through one by one.
void write_project(const fs::path& folder, std::size_t size, bool strings) {
  generator::VenueFileSpec spec = generator::sample_venue_file();
  std::vector<std::uint8_t> bytes;
  generator::write_venue_file(spec, bytes);
  const std::size_t plain = bytes.size();
  generator::VenueFileSpec without_positions = spec;
  without_positions.positions.clear();
  generator::write_venue_file(without_positions, bytes);
  const std::size_t filler_start = bytes.size();  // the filler stands where the Position list began
  spec.padding = size > plain ? size - plain : 0;
  generator::write_venue_file(spec, bytes);
  if (strings) {
    for (std::size_t at = filler_start; at + 6 <= filler_start + spec.padding; at += 6) bytes[at] = 1;
  }
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "SoundSwitchVenues.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(folder / ".ssproj") << R"({"id": "c0ffee00-1234-4abc-9def-0123456789ab", "version": {"major": 2, "minor": 11}})";
}

double processor_seconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("send-looks-bench-" + std::to_string(::getpid()));
  LookToSend look;
  look.venue = *parse_guid_text("c0ffee00-1234-4abc-9def-0123456789ab");
  look.slot = 5;
  look.name = "Red";
  look.fade_in = 1;
  look.lights = {{1, 1.0, Colour{255, 0, 0}, std::nullopt}};
  look.aim = AimToSend{"Front", Colour{0, 0, 255}, {{1, 21, 0.5, 0.5, true}}};
  SendContext context;
  context.running = [] { return Running::no; };
  const struct {
    const char* title;
    std::size_t mib;
    bool strings;
  } runs[] = {{"1 MiB", 1, false}, {"16 MiB", 16, false}, {"64 MiB", 64, false}, {"64 MiB of strings", 64, true}};
  for (const auto& run : runs) {
    write_project(root / "Project", (run.mib << 20) - 4096, run.strings);  // within the 64 MiB read limit
    context.time_ms = now_ms();
    const auto start = std::chrono::steady_clock::now();
    const double processor_start = processor_seconds();
    const auto sent = send_looks(root / "backups", (root / "Project").string(), {look}, context);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processor = processor_seconds() - processor_start;
    std::printf("%-20s %8.3f s  (processor %6.3f s)  %s\n", run.title, seconds, processor,
                sent ? "sent" : sent.error().message().c_str());
    std::fflush(stdout);
  }
  fs::remove_all(root);
  return 0;
}
