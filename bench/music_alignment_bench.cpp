// Music alignment: a recording with music against the test's own PulseAudio (its own
// folder and socket, a null sink). At several moments, the last near the end, a tone
// starts on the sink and an ArtDmx frame reaches the real node on loopback just as the sink
// plays the tone's first frame. Per moment it prints where the onset lies in the WAV and
// in the M4A against the frame's recorded time, and, on replay, when the onset is heard on
// the sink's monitor against when the replay sends the frame.
// Goal: every error within one DMX frame (23 ms). Figures only: nothing is asserted.
//   music_alignment_bench [seconds, default 60]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/base/host_time.h"
#include "audio/capture/music_capture.h"
#include "audio/convert/music_conversion.h"
#include "audio/playback/music_output.h"
#include "bench/bench_node.h"
#include "core/artnet/node_slots.h"
#include "core/files/tests/temp_folder.h"
#include "core/net/udp_socket.h"
#include "core/recording/active_recording.h"
#include "core/recording/live_recording.h"
#include "core/recording/player.h"
#include "core/recording/recording_file.h"
#include "support/audio_file.h"
#include "support/heard_audio.h"
#include "support/onset_player.h"
#include "support/test_pulse_server.h"

using namespace lumvik;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr std::uint16_t kPortAddress = 7;

std::vector<std::uint8_t> art_dmx(std::uint8_t mark) {
  std::vector<std::uint8_t> packet{'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x50, 0, 14, 0, 0,
                                   kPortAddress & 0xff, kPortAddress >> 8, 0, 2, mark, 200};
  return packet;
}

// The onset (ms from the file's start) at or after `from_ms`, threshold 0.2.
std::optional<double> onset_ms(const testing::DecodedAudio& audio, double from_ms) {
  const auto from = static_cast<std::size_t>(std::max(from_ms, 0.0) / 1000.0 * audio.sample_rate);
  auto frame = testing::first_loud_frame(audio, 0.2f, from);
  if (!frame) return std::nullopt;
  return static_cast<double>(*frame) * 1000.0 / audio.sample_rate;
}

void print_row(const char* what, int moment, std::optional<double> error_ms) {
  if (error_ms) {
    std::printf("%-8s %6d %+10.2f %s\n", what, moment, *error_ms, std::fabs(*error_ms) <= 23.0 ? "ok" : "OVER");
  } else {
    std::printf("%-8s %6d %10s\n", what, moment, "missing");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 60;
  testing::TestPulseServer server;
  testing::TempFolder folder;
  const auto path = folder / "Bench.lumvikrec";

  // The node, as the program runs it, feeding the live recording.
  auto live = std::make_shared<LiveShared>();
  NodeSlot slot;
  NodeErrorSlot error;
  const auto started_node = bench::start_loopback_node(slot, error, live);
  if (!started_node) return 1;
  auto sender = open_plain_udp_socket(kLoopbackAddress, 0, 0);
  const Endpoint node = *started_node;

  auto created = create_recording_file(path, RecordingMeta{"Bench", "2024-01-01T00:00:00Z", "live", "0.35.0"});
  if (!created) return 1;
  const auto started = created->started;
  auto capture = start_music_capture(started, path);
  {
    std::lock_guard lock(live->recording_mutex);
    live->recording = std::make_unique<LiveRecording>(std::move(*created));
  }

  // Moments spread over the recording, the last one second before its end.
  std::vector<int> moments;
  for (int s = 5; s < seconds - 1; s += 10) moments.push_back(s);
  moments.push_back(seconds - 1);
  {
    testing::OnsetPlayer player(300);
    for (std::size_t i = 0; i < moments.size(); ++i) {
      std::this_thread::sleep_until(started + std::chrono::seconds(moments[i]));
      auto heard = player.onset();
      if (!heard) {
        std::fprintf(stderr, "the onset player failed\n");
        return 1;
      }
      while (host_time_now_ns() < *heard) std::this_thread::sleep_for(100us);
      (void)sender->send_to(node, art_dmx(static_cast<std::uint8_t>(i + 1)));
    }
    std::this_thread::sleep_until(started + std::chrono::seconds(seconds));
  }
  std::unique_ptr<LiveRecorder> taken;
  {
    std::lock_guard lock(live->recording_mutex);
    taken = std::move(live->recording);
  }
  const auto stopped = Clock::now();
  auto kept = stop_music_capture(std::move(capture), stopped);
  ActiveRecording recording = std::move(*live_recording_in(taken)).take();
  if (!finish_recording(std::move(recording), elapsed_ms(started, stopped)) || !kept || !*kept) {
    std::fprintf(stderr, "the recording or its music failed\n");
    return 1;
  }
  auto read = read_recording(path);
  auto wav = testing::read_audio_file(path.string() + ".wav");
  std::atomic<bool> stop{false};
  auto converted = convert_music_to_m4a(path, stop);
  auto m4a = testing::read_audio_file(path.string() + ".m4a");
  if (!read || !wav || !converted || !m4a) {
    std::fprintf(stderr, "reading back failed\n");
    return 1;
  }
  std::vector<double> frame_ms(moments.size(), -1);
  for (const auto& frame : read->frames) {
    if (frame.port_address == kPortAddress && !frame.data.empty() && frame.data[0] >= 1 && frame.data[0] <= moments.size()) {
      double& at = frame_ms[frame.data[0] - 1];
      if (at < 0) at = frame.time_ms;
    }
  }

  // The replay: the M4A as the clock, the sink's monitor heard by a capture of its own.
  std::mutex mutex;
  std::vector<std::uint64_t> replayed(moments.size(), 0);
  auto shared_recording = std::make_shared<const Recording>(std::move(*read));
  testing::HeardAudio heard;
  std::this_thread::sleep_for(300ms);
  auto player = Player::start("Bench", "Bench.lumvikrec", shared_recording,
                              [&](std::uint16_t port, std::span<const std::uint8_t> bytes) {
                                if (port != kPortAddress || bytes.empty()) return;
                                const std::size_t mark = bytes[0];
                                std::lock_guard lock(mutex);
                                if (mark >= 1 && mark <= replayed.size() && replayed[mark - 1] == 0)
                                  replayed[mark - 1] = host_time_now_ns();
                              },
                              open_music_player(path.string() + ".m4a"), 0);
  std::this_thread::sleep_for(std::chrono::seconds(seconds) + 500ms);
  player->stop();
  const bool heard_any = heard.stop();

  std::printf("%-8s %6s %10s\n", "where", "at_s", "error_ms");
  for (std::size_t i = 0; i < moments.size(); ++i) {
    if (frame_ms[i] < 0) {
      print_row("frame", moments[i], std::nullopt);
      continue;
    }
    auto in_wav = onset_ms(*wav, frame_ms[i] - 300);
    auto in_m4a = onset_ms(*m4a, frame_ms[i] - 300);
    print_row("wav", moments[i], in_wav ? std::optional(*in_wav - frame_ms[i]) : std::nullopt);
    print_row("m4a", moments[i], in_m4a ? std::optional(*in_m4a - frame_ms[i]) : std::nullopt);
    std::optional<double> replay_error;
    if (replayed[i] != 0 && heard_any) {
      auto onset = heard.onset_after(replayed[i] - 300'000'000ULL);
      if (onset) replay_error = (static_cast<double>(*onset) - static_cast<double>(replayed[i])) / 1e6;
    }
    print_row("replay", moments[i], replay_error);
  }
  return 0;
}
