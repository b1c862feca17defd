#pragma once
// Test helpers around audio files: reading a file back through libavformat (what it says
// of the format, and every frame as interleaved float), writing a WAV of known content, and
// finding where a tone starts.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumvik::testing {

struct DecodedAudio {
  std::string container;   // libavformat's demuxer name ("wav", "mov,mp4,m4a,...")
  std::string codec;       // "pcm_f32le", "aac"
  bool float_samples = false;  // the codec's own samples are 32-bit float
  int channels = 0;
  int sample_rate = 0;
  std::int64_t bit_rate = 0;
  double duration_s = 0;   // as the container states it
  std::vector<float> samples;  // interleaved, as decoded, every channel
  std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  float at(std::size_t frame, int channel = 0) const { return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)]; }
};

// Reads a whole file with libavformat and libavcodec; nothing when it cannot.
std::optional<DecodedAudio> read_audio_file(const std::filesystem::path& path, std::string* error = nullptr);

// Writes a 32-bit float WAV of `frames` frames; sample(frame, channel) gives each value.
void write_float_wav(const std::filesystem::path& path, int rate, int channels, std::size_t frames,
                     const std::function<float(std::size_t, int)>& sample);

// The first frame at or after `from` whose absolute value (any channel) passes `threshold`.
std::optional<std::size_t> first_loud_frame(const DecodedAudio& audio, float threshold = 0.05f, std::size_t from = 0);

// A sine of `hz` at `amplitude` at frame i of `rate`.
float tone(std::size_t frame, int rate, double hz = 1000.0, double amplitude = 0.5);

}  // namespace lumvik::testing
