#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/writer/linear_resampler.h"
#include "audio/writer/music_writer.h"
#include "audio/writer/wav_header.h"
#include "support/audio_file.h"
#include "core/files/tests/temp_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kOrigin = 1'000'000'000'000ULL;  // host time of the recording's start
constexpr std::uint64_t kSecond = 1'000'000'000ULL;

using testing::TempFolder;

// One capture stream fed by hand: buffers go into the rings with the stamps a capture
// callback would give them.
struct FedStream {
  explicit FedStream(double rate) : rate(rate) {}
  double rate;
  std::shared_ptr<SpscRing<float>> samples = std::make_shared<SpscRing<float>>(kCaptureSampleRingFloats);
  std::shared_ptr<SpscRing<SampleStamp>> stamps = std::make_shared<SpscRing<SampleStamp>>(kCaptureStampRingSize);
  TapReady ready() const { return TapReady{samples, stamps, rate, 0}; }
};

// A chunk whose frame i holds (first + i) / 100000 on both channels, so every frame of the
// file tells where it came from.
std::vector<float> numbered(std::uint64_t frames, std::uint64_t first = 1) {
  std::vector<float> out;
  for (std::uint64_t i = 0; i < frames; ++i) {
    const float value = static_cast<float>(first + i) / 100000.0f;
    out.push_back(value);
    out.push_back(value);
  }
  return out;
}

std::uint64_t stamp_at_frame(std::int64_t frame, double rate = 48000) {
  return kOrigin + static_cast<std::uint64_t>(std::llround(static_cast<double>(frame) * 1e9 / rate));
}

struct Harness {
  TempFolder folder;
  fs::path wav = folder / "Gig.lumvikrec.wav";
  std::shared_ptr<CaptureShared> shared = std::make_shared<CaptureShared>();
  std::shared_ptr<StopTimeSlot> stop_time = std::make_shared<StopTimeSlot>();
  std::uint64_t now = kOrigin + 3600 * kSecond;  // the writer's clock; far on unless a test moves it
  MusicWriter writer{MusicWriterInputs{wav, shared, stop_time, kOrigin}, [this] { return now; }};

  void feed(FedStream& stream, const std::vector<float>& chunk, std::uint64_t host_ns) {
    push_captured_buffer(*stream.samples, *stream.stamps, shared->last_sound_ns, chunk.data(),
                         static_cast<std::uint32_t>(chunk.size() / 2), host_ns);
  }
};

struct Chunk {
  double tap_rate;      // the stream it arrives on (a new rate means a new stream)
  std::int64_t at;      // its stamp, as a frame of that rate after the recording's start
  std::uint64_t frames;
  std::uint64_t first;  // the number of its first frame
};

struct PlacementCase {
  const char* name;
  std::vector<Chunk> chunks;
  std::optional<std::int64_t> stop_ms;  // the stop time after the start
  std::optional<std::uint64_t> writer_now_ms;  // the writer's clock after the start, when it matters
  std::uint64_t length;                 // frames in the finished file (upper bound when `at_most`)
  bool at_most;
  std::vector<std::pair<std::uint64_t, float>> probes;  // file frame -> value
};

class WriterPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WriterPlacement, PlacesBuffersOnTheRecordingsClock) {
  const PlacementCase& c = GetParam();
  Harness h;
  if (c.writer_now_ms) h.now = kOrigin + *c.writer_now_ms * 1'000'000ULL;
  std::optional<FedStream> stream;
  for (const Chunk& chunk : c.chunks) {
    if (!stream || stream->rate != chunk.tap_rate) {
      if (stream) {
        ASSERT_TRUE(h.writer.drain());
      }
      stream.emplace(chunk.tap_rate);
      ASSERT_TRUE(h.writer.take(stream->ready()));
    }
    h.feed(*stream, numbered(chunk.frames, chunk.first), stamp_at_frame(chunk.at, chunk.tap_rate));
    ASSERT_TRUE(h.writer.drain());
  }
  if (c.stop_ms) h.stop_time->host_ns = kOrigin + static_cast<std::uint64_t>(*c.stop_ms) * 1'000'000ULL;
  auto kept = h.writer.finish();
  ASSERT_TRUE(kept) << kept.error().message;
  EXPECT_TRUE(*kept);

  std::string error;
  auto audio = testing::read_audio_file(h.wav, &error);
  ASSERT_TRUE(audio) << error;
  EXPECT_EQ(audio->codec, "pcm_f32le");
  EXPECT_TRUE(audio->float_samples);
  EXPECT_EQ(audio->channels, 2);
  EXPECT_EQ(audio->sample_rate, 48000);  // the first stream's rate, whatever came later
  if (c.at_most) {
    EXPECT_LE(audio->frames(), c.length);
  } else {
    EXPECT_EQ(audio->frames(), c.length);
  }
  for (auto [frame, value] : c.probes) {
    ASSERT_LT(frame, audio->frames());
    EXPECT_NEAR(audio->at(frame, 0), value, 1e-6) << "frame " << frame;
    EXPECT_NEAR(audio->at(frame, 1), value, 1e-6) << "frame " << frame;
  }
}

constexpr float n(std::uint64_t number) { return static_cast<float>(number) / 100000.0f; }

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterPlacement,
    ::testing::Values(
        PlacementCase{"first_buffer_500ms_late_starts_with_silence", {{48000, 24000, 480, 1}}, {}, {}, 24480, false,
                      {{0, 0.0f}, {23999, 0.0f}, {24000, n(1)}, {24479, n(480)}}},
        PlacementCase{"buffer_straddling_the_start_keeps_its_last_412", {{48000, -100, 512, 1}}, {}, {}, 412, false,
                      {{0, n(101)}, {411, n(512)}}},
        PlacementCase{"one_ms_late_is_jitter_and_appended_directly",
                      {{48000, 0, 480, 1}, {48000, 480 + 48, 480, 1001}}, {}, {}, 960, false,
                      {{479, n(480)}, {480, n(1001)}}},
        PlacementCase{"three_ms_late_gets_144_silent_frames_first",
                      {{48000, 0, 480, 1}, {48000, 480 + 144, 480, 1001}}, {}, {}, 1104, false,
                      {{479, n(480)}, {480, 0.0f}, {623, 0.0f}, {624, n(1001)}}},
        PlacementCase{"ten_ms_early_loses_its_first_480_frames",
                      {{48000, 0, 960, 1}, {48000, 960 - 480, 960, 1001}}, {}, {}, 1440, false,
                      {{959, n(960)}, {960, n(1001 + 480)}, {1439, n(1001 + 959)}}},
        // 4410 frames at 44.1 kHz are 100 ms: 4800 frames at 48 kHz (the last one or two
        // wait for the next chunk's first frame).
        PlacementCase{"a_44100_stream_after_48000_is_resampled_into_the_same_file",
                      {{48000, 0, 4800, 1}, {44100, 4410, 4410, 1001}}, {}, {}, 4800 + 4800, true,
                      {{4799, n(4800)}, {4800, n(1001)}, {4801, (1001 + 0.91875f) / 100000.0f}, {4810, (1001 + 10 * 0.91875f) / 100000.0f}}},
        PlacementCase{"stop_ten_seconds_after_the_audio_pads_to_the_stop_time", {{48000, 0, 480, 1}}, 10'000, {}, 480000,
                      false, {{479, n(480)}, {480, 0.0f}, {479999, 0.0f}}},
        // The writer's clock says 1 s have passed: a stamp an hour on is wrong and may add no
        // more than the elapsed time (and a sink's latency) of silence.
        PlacementCase{"a_far_future_stamp_adds_no_more_silence_than_elapsed", {{48000, 48000LL * 3600, 480, 1}}, {}, 1000,
                      48000 * 3 + 480, true, {{0, 0.0f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriterResampling, FollowsALineBetweenChunksAtTheRatio) {
  // Two chunks at 44.1 kHz after a 48 kHz start: every output frame lies on the straight
  // line through the input, the phase carried across the chunk boundary.
  LinearResampler resampler(44100.0 / 48000.0);
  std::vector<float> out;
  auto ramp = [](std::size_t first, std::size_t frames) {
    std::vector<float> in;
    for (std::size_t i = 0; i < frames; ++i) in.insert(in.end(), 2, static_cast<float>(first + i));
    return in;
  };
  const auto a = ramp(1, 100), b = ramp(101, 100);
  resampler.process(a.data(), 100, out);
  resampler.process(b.data(), 100, out);
  ASSERT_GE(out.size() / 2, 217u);  // 200 / 0.91875 = 217.7
  for (std::size_t k = 0; k < out.size() / 2; ++k) EXPECT_NEAR(out[2 * k], 1 + k * 0.91875, 1e-3) << k;
}

TEST(WriterOutcome, SilenceOnlyRemovesTheFileAndAnswersFalse) {
  Harness h;
  FedStream stream(48000);
  ASSERT_TRUE(h.writer.take(stream.ready()));
  h.feed(stream, std::vector<float>(960, 0.0f), stamp_at_frame(0));
  ASSERT_TRUE(h.writer.drain());
  ASSERT_TRUE(fs::exists(h.wav));
  auto kept = h.writer.finish();
  ASSERT_TRUE(kept);
  EXPECT_FALSE(*kept);
  EXPECT_FALSE(fs::exists(h.wav));
}

TEST(WriterOutcome, NoStreamEverLeavesNoFileAndAnswersFalse) {
  Harness h;
  h.stop_time->host_ns = kOrigin + 5 * kSecond;
  auto kept = h.writer.finish();
  ASSERT_TRUE(kept);
  EXPECT_FALSE(*kept);
  EXPECT_FALSE(fs::exists(h.wav));
}

TEST(WriterOutcome, ARefusedPathEndsWithTheGuardsText) {
  Harness h;
  const fs::path project = h.folder / "Set.ssproj";
  fs::create_directories(project);
  MusicWriter writer(MusicWriterInputs{project / "Gig.lumvikrec.wav", h.shared, h.stop_time, kOrigin});
  FedStream stream(48000);
  auto taken = writer.take(stream.ready());
  ASSERT_FALSE(taken);
  EXPECT_NE(taken.error().message.find("never writes in a SoundSwitch project"), std::string::npos);
  EXPECT_FALSE(fs::exists(project / "Gig.lumvikrec.wav"));
}

std::vector<std::uint8_t> file_bytes(const fs::path& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(count);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::uint64_t le(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

TEST(WriterHeader, IsRefreshedOnDiskEveryFiveSeconds) {
  Harness h;
  h.now = kOrigin;
  MusicWriter writer(MusicWriterInputs{h.wav, h.shared, h.stop_time, kOrigin}, [&] { return h.now; });
  FedStream stream(48000);
  ASSERT_TRUE(writer.take(stream.ready()));
  h.feed(stream, numbered(2400), stamp_at_frame(0));
  ASSERT_TRUE(writer.drain());

  h.now = kOrigin + 4 * kSecond + 999'000'000ULL;
  ASSERT_TRUE(writer.refresh_if_due());
  auto header = file_bytes(h.wav, kWavHeaderSize);
  ASSERT_EQ(header.size(), kWavHeaderSize);
  EXPECT_EQ(le(header, 76, 4), 0u);  // not yet: the header of a new file
  EXPECT_EQ(le(header, 4, 4), 72u);

  h.now = kOrigin + 5 * kSecond;
  ASSERT_TRUE(writer.refresh_if_due());
  header = file_bytes(h.wav, kWavHeaderSize);
  EXPECT_EQ(le(header, 76, 4), 2400u * 8);
  EXPECT_EQ(le(header, 4, 4), 72u + 2400u * 8);
  EXPECT_EQ(fs::file_size(h.wav), kWavHeaderSize + 2400u * 8);  // the samples reached the disk too
}

TEST(WriterHeader, BecomesRf64OncePast32BitSizes) {
  TempFolder folder;
  const fs::path wav = folder / "Long.wav";
  auto file = BufferedFile::create(wav);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->write(new_wav_header(48000)));

  // 4294967223 data bytes still fit (72 + D = 0xFFFFFFFF); sizes are faked, no data written.
  const std::uint64_t fits = 4294967223ULL / 8;  // 536870902 frames: 4294967216 bytes
  ASSERT_TRUE(finish_wav(*file, fits));
  auto header = file_bytes(wav, kWavHeaderSize);
  EXPECT_EQ(std::string(header.begin(), header.begin() + 4), "RIFF");
  EXPECT_EQ(le(header, 4, 4), 72 + fits * 8);
  EXPECT_EQ(std::string(header.begin() + 12, header.begin() + 16), "JUNK");

  const std::uint64_t frames = fits + 1;  // 4294967224 bytes: past the limit
  ASSERT_TRUE(finish_wav(*file, frames));
  header = file_bytes(wav, kWavHeaderSize);
  EXPECT_EQ(std::string(header.begin(), header.begin() + 4), "RF64");
  EXPECT_EQ(le(header, 4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(std::string(header.begin() + 8, header.begin() + 12), "WAVE");
  EXPECT_EQ(std::string(header.begin() + 12, header.begin() + 16), "ds64");
  EXPECT_EQ(le(header, 16, 4), 28u);
  EXPECT_EQ(le(header, 20, 8), 72 + frames * 8);
  EXPECT_EQ(le(header, 28, 8), frames * 8);
  EXPECT_EQ(le(header, 36, 8), frames);
  EXPECT_EQ(le(header, 44, 4), 0u);
  EXPECT_EQ(std::string(header.begin() + 48, header.begin() + 52), "fmt ");
  EXPECT_EQ(le(header, 76, 4), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace lumvik
