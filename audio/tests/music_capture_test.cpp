#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "audio/capture/music_capture.h"
#include "audio/pulse/music_support.h"
#include "audio/base/host_time.h"
#include "support/audio_file.h"
#include "core/files/tests/temp_folder.h"
#include "support/test_pulse_server.h"
#include "support/tone_player.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::TempFolder;
using testing::TestPulseServer;
using testing::TonePlayer;

// Waits until the capture's state is `wanted`; how long it took, or nothing after `limit`.
std::optional<Clock::duration> wait_for_state(const MusicCapture& capture, MusicState wanted, Clock::duration limit) {
  const auto from = Clock::now();
  while (Clock::now() - from < limit) {
    if (capture.state(host_time_now_ns()) == wanted) return Clock::now() - from;
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

double seconds_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

TEST(MusicCapture, RecordsTheToneOfTheDefaultSinkAndReportsItsStates) {
  TestPulseServer server;
  TempFolder folder;
  const fs::path recording = folder / "Gig.lumvikrec";
  const auto start = Clock::now();
  auto capture = start_music_capture(start, recording);
  ASSERT_TRUE(capture);
  std::this_thread::sleep_for(600ms);
  EXPECT_EQ(capture->state(host_time_now_ns()), MusicState::waiting);  // a stream runs, nothing plays

  // An idle null sink takes the new stream at the end of the block it is sleeping through
  // (up to 2 s): the tone is heard from then on, and the capture's states follow that.
  const auto tone_start = Clock::now();
  Clock::time_point heard;
  {
    TonePlayer player(1500, 6000);  // then zeros: the sink keeps running
    ASSERT_TRUE(wait_for_state(*capture, MusicState::music, 5s)) << "the tone was never heard";
    heard = Clock::now();
    auto quiet = wait_for_state(*capture, MusicState::silence, 6s);
    ASSERT_TRUE(quiet) << "no \"silence\" after the tone while the sink runs";
    // The tone lasts 1.5 s and "music" holds 3 s after the last sound (a poll's margin).
    EXPECT_NEAR(std::chrono::duration<double>(*quiet).count(), 4.5, 0.3);
  }
  std::this_thread::sleep_for(600ms);  // the stream has ended: the sink idles
  EXPECT_EQ(capture->state(host_time_now_ns()), MusicState::waiting);

  const auto stop = Clock::now();
  auto kept = stop_music_capture(std::move(capture), stop);
  ASSERT_TRUE(kept) << kept.error().message;
  EXPECT_TRUE(*kept);

  std::string error;
  auto audio = testing::read_audio_file(recording.string() + ".wav", &error);
  ASSERT_TRUE(audio) << error;
  EXPECT_EQ(audio->sample_rate, 48000);
  EXPECT_EQ(audio->channels, 2);
  EXPECT_NEAR(static_cast<double>(audio->frames()) / 48000, seconds_between(start, stop), 0.03);  // padded to the stop
  auto onset = testing::first_loud_frame(*audio, 0.2f);
  ASSERT_TRUE(onset);
  const double onset_s = static_cast<double>(*onset) / 48000;
  EXPECT_GE(onset_s, seconds_between(start, tone_start) - 0.02);
  EXPECT_LE(onset_s, seconds_between(start, heard) + 0.02);
  // The whole tone, and nothing after it.
  auto last = *onset;
  for (std::size_t i = *onset; i < audio->frames(); ++i)
    if (std::fabs(audio->at(i)) > 0.2f) last = i;
  EXPECT_NEAR(static_cast<double>(last - *onset) / 48000, 1.5, 0.03);
}

TEST(MusicCapture, TakesAServerStartedMidRecordingAndBeginsWithSilence) {
  TestPulseServer server(false);
  TempFolder folder;
  const fs::path recording = folder / "Late.lumvikrec";
  const auto start = Clock::now();
  auto capture = start_music_capture(start, recording);
  ASSERT_TRUE(capture);
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(capture->state(host_time_now_ns()), MusicState::waiting);

  server.start();
  const auto served = Clock::now();
  TonePlayer player(3000, 0);
  EXPECT_TRUE(wait_for_state(*capture, MusicState::music, 4s)) << "the new server's audio was not taken";
  player.wait();
  auto kept = stop_music_capture(std::move(capture), Clock::now());
  ASSERT_TRUE(kept && *kept);

  auto audio = testing::read_audio_file(recording.string() + ".wav");
  ASSERT_TRUE(audio);
  auto onset = testing::first_loud_frame(*audio, 0.2f);
  ASSERT_TRUE(onset);
  EXPECT_GE(static_cast<double>(*onset) / 48000, seconds_between(start, served) - 0.05);  // silence up to the server
}

TEST(MusicCapture, KeepsTheSameWavWhenTheDefaultSinkChanges) {
  TestPulseServer server;
  ASSERT_GE(server.load_null_sink("lumvik_other", 44100), 0);
  TempFolder folder;
  const fs::path recording = folder / "Switch.lumvikrec";
  const auto start = Clock::now();
  auto capture = start_music_capture(start, recording);
  ASSERT_TRUE(capture);
  std::this_thread::sleep_for(500ms);
  TonePlayer(700, 0).wait();
  std::this_thread::sleep_for(800ms);

  ASSERT_TRUE(server.set_default_sink("lumvik_other"));
  std::this_thread::sleep_for(600ms);  // the next poll makes a stream on the new monitor
  const auto second = Clock::now();
  TonePlayer(700, 0, "lumvik_other", 44100).wait();
  std::this_thread::sleep_for(300ms);
  auto kept = stop_music_capture(std::move(capture), Clock::now());
  ASSERT_TRUE(kept && *kept);

  auto audio = testing::read_audio_file(recording.string() + ".wav");
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->sample_rate, 48000);  // the first stream's rate; the second one resampled
  auto first_onset = testing::first_loud_frame(*audio, 0.2f);
  ASSERT_TRUE(first_onset);
  const auto second_from = static_cast<std::size_t>((seconds_between(start, second) - 0.1) * 48000);
  auto second_onset = testing::first_loud_frame(*audio, 0.2f, second_from);
  ASSERT_TRUE(second_onset) << "the tone on the new default sink is missing";
  EXPECT_NEAR(static_cast<double>(*second_onset) / 48000, seconds_between(start, second), 0.15);
}

TEST(MusicCapture, WithoutAServerNothingAnswersAndNoFileIsLeft) {
  TestPulseServer server(false);  // PULSE_SERVER names a socket nobody listens on
  EXPECT_FALSE(music_server_answers(500ms));
  TempFolder folder;
  const fs::path recording = folder / "Quiet.lumvikrec";
  auto capture = start_music_capture(Clock::now(), recording);
  ASSERT_TRUE(capture);
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(capture->state(host_time_now_ns()), MusicState::waiting);
  auto kept = stop_music_capture(std::move(capture), Clock::now());
  ASSERT_TRUE(kept);
  EXPECT_FALSE(*kept);
  EXPECT_FALSE(fs::exists(recording.string() + ".wav"));

  server.start();
  EXPECT_TRUE(music_server_answers(2000ms));
}

TEST(MusicCapture, StopsItsWriterWhenTheTapThreadCannotStart) {
  TempFolder folder;
  std::atomic<bool> writer_ended{false};
  ThreadStarter refuse_tap = [&](const std::string& name, std::function<void()> body) -> std::optional<std::thread> {
    if (name == "lumvik music tap") return std::nullopt;
    return start_named_thread(name, [&, body] {
      body();
      writer_ended = true;
    });
  };
  auto capture = start_music_capture(Clock::now(), folder / "NoTap.lumvikrec", refuse_tap);
  EXPECT_FALSE(capture);
  EXPECT_TRUE(writer_ended.load());  // stopped and joined before the answer came back
}

}  // namespace
}  // namespace lumvik
