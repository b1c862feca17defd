// Records 44 universes changing at 44 Hz (the Art-Net maximum) for 60 s through the live
// append path, then replays the recording and measures how far each replayed frame lands
// from its recorded time.
//
//   recording_bench [seconds]     (default 60)
//
// Prints: frames sent, frames recorded (goal: none lost), file size, and the replay timing
// error p50/p99/max against the recorded times (goal: p99 under 2 ms).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "core/recording/active_recording.h"
#include "core/recording/player.h"
#include "core/recording/recording_file.h"

namespace {

using namespace lumvik;
using Clock = std::chrono::steady_clock;

constexpr int kUniverses = 44;
constexpr int kRateHz = 44;

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[index];
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const auto folder = std::filesystem::temp_directory_path() / ("lumvik-recording-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / "Bench.lumvikrec";

  auto created = create_recording_file(path, RecordingMeta{"Bench", "2024-01-01T00:00:00Z", "live", "0.35.0"});
  if (!created) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), created.error().message.c_str());
    return 1;
  }
  std::mutex slot_mutex;  // the active-recording lock the live sink takes
  ActiveRecording recording = std::move(*created);

  // Recording: every tick each universe gets new values, its frame number in the first
  // four channels so the replay can match it to its recorded time.
  std::uint64_t sent = 0;
  std::vector<std::uint8_t> bytes(512, 0);
  const auto period = std::chrono::nanoseconds(1'000'000'000 / kRateHz);
  const auto start = Clock::now();
  const int ticks = seconds * kRateHz;
  double worst_append_us = 0;
  for (int tick = 0; tick < ticks; ++tick) {
    std::this_thread::sleep_until(start + period * tick);
    for (int universe = 0; universe < kUniverses; ++universe) {
      for (int k = 0; k < 4; ++k) bytes[k] = static_cast<std::uint8_t>(sent >> (8 * k));
      for (int k = 4; k < 512; ++k) bytes[k] = static_cast<std::uint8_t>(tick + k + universe);
      auto before = Clock::now();
      {
        std::lock_guard lock(slot_mutex);
        append_live_frame(recording, Clock::now(), static_cast<std::uint16_t>(universe), bytes);
      }
      worst_append_us = std::max(worst_append_us, std::chrono::duration<double, std::micro>(Clock::now() - before).count());
      ++sent;
    }
  }
  const std::uint64_t recorded = recording.frames;
  const std::uint32_t stop_ms = elapsed_ms(recording.started, Clock::now());
  auto summary = finish_recording(std::move(recording), stop_ms);
  if (!summary) {
    std::fprintf(stderr, "finish: %s\n", summary.error().message.c_str());
    return 1;
  }

  auto read = read_recording(path);
  if (!read) {
    std::fprintf(stderr, "read: %s\n", read.error().message.c_str());
    return 1;
  }
  auto shared_recording = std::make_shared<const Recording>(std::move(*read));

  // Replay: each arriving frame (the closing frames and the rebuild aside) is matched to
  // its recorded time by the frame number it carries.
  struct Arrival {
    std::uint64_t number;
    Clock::time_point at;
  };
  std::vector<Arrival> arrivals;
  arrivals.reserve(sent + 1024);
  std::mutex arrivals_mutex;
  auto player = Player::start("Bench", "Bench.lumvikrec", shared_recording,
                              [&](std::uint16_t, std::span<const std::uint8_t> data) {
                                auto at = Clock::now();
                                if (data.size() < 4) return;
                                std::uint64_t number = 0;
                                for (int k = 0; k < 4; ++k) number |= static_cast<std::uint64_t>(data[k]) << (8 * k);
                                std::lock_guard lock(arrivals_mutex);
                                arrivals.push_back({number, at});
                              },
                              nullptr, 0);
  Clock::time_point anchor;
  {
    std::lock_guard lock(player->shared()->mutex);
    anchor = player->shared()->anchor;
  }
  while (!player->playback_status().finished) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  player->stop();

  // Frame number -> recorded time (the first frame carrying it; closing frames repeat one).
  std::vector<std::uint32_t> recorded_time(sent, 0);
  std::vector<bool> known(sent, false);
  for (const auto& frame : shared_recording->frames) {
    std::uint64_t number = 0;
    for (int k = 0; k < 4; ++k) number |= static_cast<std::uint64_t>(frame.data[k]) << (8 * k);
    if (number < sent && !known[number]) {
      recorded_time[number] = frame.time_ms;
      known[number] = true;
    }
  }
  std::vector<double> errors;
  std::vector<bool> seen(sent, false);
  for (const auto& arrival : arrivals) {
    if (arrival.number >= sent || seen[arrival.number] || !known[arrival.number]) continue;
    if (recorded_time[arrival.number] == 0) continue;  // the rebuild at 0 sends these early
    seen[arrival.number] = true;
    double at_ms = std::chrono::duration<double, std::milli>(arrival.at - anchor).count();
    errors.push_back(at_ms - recorded_time[arrival.number]);
  }
  std::vector<double> magnitudes;
  for (double e : errors) magnitudes.push_back(std::abs(e));

  std::printf("recording bench: %d universes at %d Hz for %d s\n", kUniverses, kRateHz, seconds);
  std::printf("frames sent:            %llu\n", static_cast<unsigned long long>(sent));
  std::printf("frames recorded:        %llu (lost %lld; file holds %llu with %d closing frames)\n",
              static_cast<unsigned long long>(recorded), static_cast<long long>(sent) - static_cast<long long>(recorded),
              static_cast<unsigned long long>(summary->frames), static_cast<int>(summary->frames - recorded));
  std::printf("worst live append:      %.1f us\n", worst_append_us);
  std::printf("file size:              %llu bytes (%.1f MiB)\n", static_cast<unsigned long long>(summary->size_bytes),
              static_cast<double>(summary->size_bytes) / (1024.0 * 1024.0));
  std::printf("replayed frames timed:  %zu\n", errors.size());
  std::printf("replay timing error:    p50 %.3f ms, p99 %.3f ms, max %.3f ms (|replayed - recorded|)\n",
              percentile(magnitudes, 0.5), percentile(magnitudes, 0.99),
              magnitudes.empty() ? 0.0 : *std::max_element(magnitudes.begin(), magnitudes.end()));
  std::printf("signed error:           p50 %.3f ms (positive: late)\n", percentile(errors, 0.5));

  // Timing figures mean little on a loaded machine: say how loaded it was.
  if (std::FILE* load = std::fopen("/proc/loadavg", "r")) {
    char text[128] = {};
    if (std::fgets(text, sizeof text, load)) std::printf("load average:           %s", text);
    std::fclose(load);
  }

  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
