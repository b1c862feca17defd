/*
 * Turns audio files into floats that tests can examine, and makes signals whose content is known
 * in advance. Reading opens the container, picks one audio stream and passes its packets through
 * the decoder, converting each frame into one interleaved vector. Writing lays out a WAV header by
 * hand and fills the data from a callback. The search for a loud frame works on the decoded
 * result, and the sine depends on its arguments alone.
 */
#include "support/audio_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstring>
#include <fstream>

namespace lumvik::testing {
namespace {

// Low byte first, as RIFF fields need: put(out, 48000, 4) writes 80 BB 00 00.
void put(std::ofstream& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
}

float sample_as_float(const AVFrame* frame, int channel, int index) {
  const auto format = static_cast<AVSampleFormat>(frame->format);
  const int channels = frame->ch_layout.nb_channels;
  const bool planar = av_sample_fmt_is_planar(format);
  const int plane = planar ? channel : 0;
  // Planar frames keep one buffer per channel, while packed ones hold all channels in plane 0:
  // stereo index 3, channel 1 is element 7 there.
  const int at = planar ? index : index * channels + channel;
  const std::uint8_t* data = frame->extended_data[plane];
  switch (format) {
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_FLTP: return reinterpret_cast<const float*>(data)[at];
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S16P: return reinterpret_cast<const std::int16_t*>(data)[at] / 32768.0f;
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S32P: return static_cast<float>(reinterpret_cast<const std::int32_t*>(data)[at] / 2147483648.0);
    case AV_SAMPLE_FMT_DBL:
    case AV_SAMPLE_FMT_DBLP: return static_cast<float>(reinterpret_cast<const double*>(data)[at]);
    default: return 0.0f;
  }
}

}  // namespace

std::optional<DecodedAudio> read_audio_file(const std::filesystem::path& path, std::string* error) {
  auto failed = [&](std::string text) -> std::optional<DecodedAudio> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  AVFormatContext* format = nullptr;
  // A failed open leaves nothing to free, and the packet and frame are allocated only after it.
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return failed("open");
  DecodedAudio audio;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // Every return after this point has to run this once. The codec may still be null then, which
  // avcodec_free_context accepts.
  auto cleanup = [&] {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  };
  if (avformat_find_stream_info(format, nullptr) < 0) {
    cleanup();
    return failed("stream info");
  }
  const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0) {
    cleanup();
    return failed("no audio stream");
  }
  const AVCodecParameters* parameters = format->streams[stream]->codecpar;
  audio.container = format->iformat->name;
  audio.codec = avcodec_get_name(parameters->codec_id);
  audio.channels = parameters->ch_layout.nb_channels;
  audio.sample_rate = parameters->sample_rate;
  audio.bit_rate = parameters->bit_rate;
  // The duration counts in units of AV_TIME_BASE, so 2500000 becomes 2.5 s; an unknown one leaves
  // 0.
  if (format->duration != AV_NOPTS_VALUE) audio.duration_s = static_cast<double>(format->duration) / AV_TIME_BASE;
  const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
  codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(codec, parameters);
  if (!decoder || avcodec_open2(codec, decoder, nullptr) < 0) {
    cleanup();
    return failed("decoder");
  }
  // Read after avcodec_open2, because opening the decoder can set sample_fmt.
  audio.float_samples = codec->sample_fmt == AV_SAMPLE_FMT_FLT || codec->sample_fmt == AV_SAMPLE_FMT_FLTP;
  auto take_frames = [&] {
    // One packet may yield no frame or several, so this takes frames until the decoder has none
    // ready. Channels run in the inner loop, which gives the order that DecodedAudio::at() relies
    // on.
    while (avcodec_receive_frame(codec, frame) == 0) {
      for (int i = 0; i < frame->nb_samples; ++i)
        for (int c = 0; c < frame->ch_layout.nb_channels; ++c) audio.samples.push_back(sample_as_float(frame, c, i));
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == stream && avcodec_send_packet(codec, packet) == 0) take_frames();
    av_packet_unref(packet);
  }
  // A null packet tells the decoder that the input has ended; without it, frames it still holds
  // back would be missing from the end.
  avcodec_send_packet(codec, nullptr);
  take_frames();
  cleanup();
  return audio;
}

void write_float_wav(const std::filesystem::path& path, int rate, int channels, std::size_t frames,
                     const std::function<float(std::size_t, int)>& sample) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::uint64_t data = frames * static_cast<std::uint64_t>(channels) * 4;
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data chunk's header make 36.
  put(out, 36 + data, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 3, 2);
  put(out, static_cast<std::uint64_t>(channels), 2);
  put(out, static_cast<std::uint64_t>(rate), 4);
  put(out, static_cast<std::uint64_t>(rate) * static_cast<std::uint64_t>(channels) * 4, 4);
  put(out, static_cast<std::uint64_t>(channels) * 4, 2);
  put(out, 32, 2);
  out.write("data", 4);
  put(out, data, 4);
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const float value = sample(i, c);
      char bytes[4];
      std::memcpy(bytes, &value, 4);
      out.write(bytes, 4);
    }
  }
}

std::optional<std::size_t> first_loud_frame(const DecodedAudio& audio, float threshold, std::size_t from) {
  // The comparison is strict, and a `from` past the end finds nothing.
  for (std::size_t i = from; i < audio.frames(); ++i)
    for (int c = 0; c < audio.channels; ++c)
      if (std::fabs(audio.at(i, c)) > threshold) return i;
  return std::nullopt;
}

float tone(std::size_t frame, int rate, double hz, double amplitude) {
  // The phase comes from the frame number, so blocks join smoothly if the caller keeps counting.
  // At 48000 and 1 kHz, frame 0 is 0 and frame 12 is the peak.
  return static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(frame) / rate));
}

}  // namespace lumvik::testing
