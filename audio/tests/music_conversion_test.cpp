/*
 * Converts generated WAV files to AAC and checks both the decoded sound and which files remain on
 * disk. Each test builds its own recording and WAV in a temporary folder, so nothing is shared
 * between them. Most call the conversion directly, and its progress callback lets a test delete
 * the files or raise the stop flag at a known point in the music. The last one goes through the
 * background runner and stops it from outside.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/convert/music_conversion.h"
#include "audio/convert/music_conversions.h"
#include "support/audio_file.h"
#include "core/files/tests/temp_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The folder is declared first because the paths below are built from it; members are initialised
// in this order. Each music file's name is the recording's full name with a suffix added.
struct RecordingWithMusic {
  TempFolder folder;
  fs::path recording = folder / "Gig.lumvikrec";
  fs::path wav = folder / "Gig.lumvikrec.wav";
  fs::path m4a = folder / "Gig.lumvikrec.m4a";
  fs::path part = folder / "Gig.lumvikrec.m4a.part";

  // A stereo WAV: noise-like music (so the encoder has work at its bit rate), silent for its
  // first 0.5 s so the onset shows any shift.
  explicit RecordingWithMusic(double seconds = 10, int channels = 2) {
    std::ofstream(recording) << "recording";
    const auto frames = static_cast<std::size_t>(seconds * 48000);
    testing::write_float_wav(wav, 48000, channels, frames, [](std::size_t i, int c) {
      // 24000 frames are 0.5 s at 48 kHz.
      if (i < 24000) return 0.0f;
      // The channels get different pitches (0.031 and 0.038 radians a frame in the first term).
      // The three amplitudes add up to 0.7 at most, so the sum stays within full scale.
      return static_cast<float>(0.4 * std::sin(i * (0.031 + 0.007 * c)) + 0.2 * std::sin(i * 0.5131 * (1 + c)) +
                                0.1 * std::sin(i * 1.77));
    });
  }
};

TEST(MusicConversion, TurnsTheWavIntoAnAacM4aOfTheSameLengthAndRemovesIt) {
  RecordingWithMusic music;
  std::atomic<bool> stop{false};
  auto converted = convert_music_to_m4a(music.recording, stop);
  ASSERT_TRUE(converted) << converted.error().message;
  EXPECT_FALSE(fs::exists(music.wav));
  EXPECT_FALSE(fs::exists(music.part));
  ASSERT_TRUE(fs::exists(music.m4a));

  std::string error;
  auto audio = testing::read_audio_file(music.m4a, &error);
  ASSERT_TRUE(audio) << error;
  EXPECT_EQ(audio->codec, "aac");
  EXPECT_NE(audio->container.find("m4a"), std::string::npos);
  EXPECT_EQ(audio->channels, 2);
  EXPECT_EQ(audio->sample_rate, 48000);
  EXPECT_NEAR(audio->duration_s, 10.0, 0.05);
  EXPECT_NEAR(static_cast<double>(audio->frames()) / 48000, 10.0, 0.03);
  // At 192 kbit/s, 10 s take 240,000 bytes; the tolerance below lets the file be about 208,750 to
  // 271,250 bytes, container included.
  const double kbits = fs::file_size(music.m4a) * 8.0 / 10.0 / 1000.0;
  EXPECT_NEAR(kbits, 192, 25) << "kbit/s";
  // The encoder's priming is cut on reading: the music starts at 0.5 s, not 21 ms later.
  auto onset = testing::first_loud_frame(*audio, 0.05f);
  ASSERT_TRUE(onset);
  // 48 frames are 1 ms, so a shift of 21 ms (about 1000 frames) fails.
  EXPECT_NEAR(static_cast<double>(*onset), 24000.0, 48.0);
}

TEST(MusicConversion, LeavesAMonoWavAsItIsWithNoM4aOrPart) {
  RecordingWithMusic music(1, 1);
  std::atomic<bool> stop{false};
  auto converted = convert_music_to_m4a(music.recording, stop);
  ASSERT_FALSE(converted);
  EXPECT_EQ(converted.error().message, kNotMusicWavText);
  EXPECT_TRUE(fs::exists(music.wav));
  EXPECT_FALSE(fs::exists(music.part));
  EXPECT_FALSE(fs::exists(music.m4a));
}

TEST(MusicConversion, OverwritesAStalePart) {
  RecordingWithMusic music(2);
  // Two seconds at 192 kbit/s come to about 48,000 bytes, so this part is longer than the new
  // output and old bytes would remain at its end if it were not emptied first.
  std::ofstream(music.part) << std::string(300000, 'x');  // left by a crash
  std::atomic<bool> stop{false};
  ASSERT_TRUE(convert_music_to_m4a(music.recording, stop));
  EXPECT_FALSE(fs::exists(music.part));
  auto audio = testing::read_audio_file(music.m4a);
  ASSERT_TRUE(audio);
  EXPECT_NEAR(static_cast<double>(audio->frames()) / 48000, 2.0, 0.03);
}

TEST(MusicConversion, ARecordingDeletedMidwayLeavesNeitherM4aNorWav) {
  RecordingWithMusic music(4);
  std::atomic<bool> stop{false};
  bool deleted = false;
  auto converted = convert_music_to_m4a(music.recording, stop, [&](std::uint64_t frames) {
    // Acts once, when at least 1 s of the 4 s has been reported, so the files vanish while the
    // conversion is under way.
    if (deleted || frames < 48000) return;
    // What deleting the recording does: the file, its summary and every music file.
    for (const auto& path : {music.recording, music.m4a, music.part, music.wav}) fs::remove(path);
    deleted = true;
  });
  // Shows that the callback got as far as the deletion, so the failure below comes from a run that
  // really lost its files.
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(converted);
  for (const auto& path : {music.m4a, music.part, music.wav}) EXPECT_FALSE(fs::exists(path)) << path;
}

TEST(MusicConversion, StoppedMidwayKeepsTheWavAndRemovesThePart) {
  RecordingWithMusic music(4);
  std::atomic<bool> stop{false};
  auto converted = convert_music_to_m4a(music.recording, stop, [&](std::uint64_t frames) {
    // The flag is raised from inside the conversion and stays up, with up to 3 s of music still to
    // convert.
    if (frames >= 48000) stop = true;  // the program quits
  });
  ASSERT_FALSE(converted);
  EXPECT_EQ(converted.error().message, kConversionStoppedText);
  EXPECT_TRUE(fs::exists(music.wav));
  EXPECT_FALSE(fs::exists(music.part));
  EXPECT_FALSE(fs::exists(music.m4a));
}

TEST(MusicConversions, StopAllJoinsARunningConversionAndKeepsTheWav) {
  RecordingWithMusic music(120);  // long enough to be running when the program quits
  MusicConversions conversions;
  conversions.start(music.recording);
  while (!fs::exists(music.part)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The part exists by now, so this stops a conversion that has begun its output, not one still
  // waiting to start.
  conversions.stop_all();
  EXPECT_EQ(conversions.running(), 0u);
  EXPECT_TRUE(fs::exists(music.wav));
  EXPECT_FALSE(fs::exists(music.part));
  EXPECT_FALSE(fs::exists(music.m4a));
}

}  // namespace
}  // namespace lumvik
