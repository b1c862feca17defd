/*
 * Decodes a file's audio stream with FFmpeg and resamples it to interleaved float stereo. Opening
 * sets up the demuxer and decoder; start_at seeks and builds the resampler, so it must succeed
 * before the first read. Each read takes frames from the decoder, feeding it packets when it asks
 * for more, cuts off what lies before the start frame and appends the rest, converted. At the end
 * of the file the decoder is drained first, then the resampler.
 */
#include "audio/playback/music_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

#include "audio/base/ffmpeg_text.h"

namespace lumvik {

// Owns the FFmpeg objects, so an open that fails halfway releases what it had made when the
// unique_ptr goes.
struct MusicFile::Parts {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int stream = -1;
  std::uint64_t skip = 0;      // decoded frames still before the start position
  std::int64_t position = -1;  // file frame of the next decoded frame; -1 until known
  // Start frame given to start_at, counted at the file's rate, not the output's.
  std::uint64_t target = 0;
  bool flushed = false;        // the decoder was told the file ended

  // These calls accept pointers that are still null, so a partly built Parts can be destroyed too.
  ~Parts() {
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

MusicFile::MusicFile(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// Defined here because unique_ptr needs the complete Parts to delete it.
MusicFile::~MusicFile() = default;

Result<std::unique_ptr<MusicFile>> MusicFile::open(const std::filesystem::path& path) {
  quiet_ffmpeg_logs();
  auto parts = std::make_unique<Parts>();
  LUMVIK_TRY_VOID(ffmpeg_check(avformat_open_input(&parts->format, path.c_str(), nullptr, nullptr), "avformat_open_input"));
  LUMVIK_TRY_VOID(ffmpeg_check(avformat_find_stream_info(parts->format, nullptr), "avformat_find_stream_info"));
  // Gives a stream index or a negative error code, so the result goes through the same check as
  // the other calls.
  parts->stream = av_find_best_stream(parts->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  LUMVIK_TRY_VOID(ffmpeg_check(parts->stream, "av_find_best_stream"));
  const AVCodecParameters* parameters = parts->format->streams[parts->stream]->codecpar;
  const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
  if (!decoder) return fail("avcodec_find_decoder: no decoder");
  parts->codec = avcodec_alloc_context3(decoder);
  LUMVIK_TRY_VOID(ffmpeg_check(avcodec_parameters_to_context(parts->codec, parameters), "avcodec_parameters_to_context"));
  LUMVIK_TRY_VOID(ffmpeg_check(avcodec_open2(parts->codec, decoder, nullptr), "avcodec_open2"));
  return std::unique_ptr<MusicFile>(new MusicFile(std::move(parts)));
}

int MusicFile::file_rate() const { return parts_->codec->sample_rate; }

Result<void> MusicFile::start_at(std::uint64_t frame, std::uint32_t out_rate) {
  Parts& p = *parts_;
  AVStream* stream = p.format->streams[p.stream];
  // Frames become ticks of the stream's time base: frame 96000 at 48 kHz with a base of 1/1000
  // gives 2000.
  const std::int64_t timestamp = av_rescale_q(static_cast<std::int64_t>(frame), AVRational{1, p.codec->sample_rate},
                                              stream->time_base);
  // BACKWARD lands at or before the wanted frame; read cuts off the surplus.
  LUMVIK_TRY_VOID(ffmpeg_check(av_seek_frame(p.format, p.stream, timestamp, AVSEEK_FLAG_BACKWARD), "av_seek_frame"));
  // Drops frames held from the old position and ends draining, so decoding can restart even after
  // the end of the file.
  avcodec_flush_buffers(p.codec);
  p.target = frame;
  p.position = -1;
  p.flushed = false;
  // A fresh resampler carries no samples over from the old position and can take another output
  // rate.
  swr_free(&p.resampler);
  AVChannelLayout stereo;
  av_channel_layout_default(&stereo, 2);
  LUMVIK_TRY_VOID(ffmpeg_check(swr_alloc_set_opts2(&p.resampler, &stereo, AV_SAMPLE_FMT_FLT, static_cast<int>(out_rate),
                                                   &p.codec->ch_layout, p.codec->sample_fmt, p.codec->sample_rate, 0,
                                                   nullptr),
                               "swr_alloc_set_opts2"));
  return ffmpeg_check(swr_init(p.resampler), "swr_init");
}

// Returns after the first frame with something to play. True may come with nothing appended, when
// the resampler holds its input back.
Result<bool> MusicFile::read(std::vector<float>& out) {
  Parts& p = *parts_;
  for (;;) {
    const int got = avcodec_receive_frame(p.codec, p.frame);
    if (got == 0) {
      AVFrame* frame = p.frame;
      if (p.position < 0) {
        // Where this frame lies in the file: from its time stamp after a seek.
        const std::int64_t pts = frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame->best_effort_timestamp;
        // Only the first frame after a seek is placed by time stamp; later ones follow by counting
        // samples.
        p.position = av_rescale_q(pts, p.format->streams[p.stream]->time_base, AVRational{1, p.codec->sample_rate});
      }
      // Frames before the start position are decoded but not played.
      const std::int64_t before = std::clamp<std::int64_t>(static_cast<std::int64_t>(p.target) - p.position, 0,
                                                           frame->nb_samples);
      p.position += frame->nb_samples;
      // With target 5000, a frame of 1024 samples starting at 4096 has before = 904 and leaves
      // 120; one starting at 3072 has before = 1024, leaves 0 and is dropped whole.
      const int count = frame->nb_samples - static_cast<int>(before);
      if (count > 0) {
        const int bytes_per_sample = av_get_bytes_per_sample(static_cast<AVSampleFormat>(frame->format));
        const std::uint8_t* planes[8] = {};
        const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame->format));
        const int channels = frame->ch_layout.nb_channels;
        for (int c = 0; c < (planar ? std::min(channels, 8) : 1); ++c) {
          // Planar formats have one plane per channel, interleaved ones a single plane with all
          // channels. Skipping 904 frames of 16-bit stereo moves 1808 bytes in each plane, or 3616
          // in the single one.
          planes[c] = frame->extended_data[c] + before * bytes_per_sample * (planar ? 1 : channels);
        }
        // An upper bound that counts samples already buffered; out grows to it and is trimmed to
        // the real count after converting.
        const int room = swr_get_out_samples(p.resampler, count);
        const std::size_t at = out.size();
        out.resize(at + 2 * static_cast<std::size_t>(std::max(room, 0)));
        auto* target = reinterpret_cast<std::uint8_t*>(out.data() + at);
        const int converted = swr_convert(p.resampler, &target, room, planes, count);
        // Released before the check, so a failed conversion does not keep the frame's buffers.
        av_frame_unref(frame);
        LUMVIK_TRY_VOID(ffmpeg_check(converted, "swr_convert"));
        out.resize(at + 2 * static_cast<std::size_t>(converted));
        return true;
      }
      av_frame_unref(frame);
      continue;
    }
    if (got == AVERROR_EOF) {
      // What the resampler still holds.
      const int room = swr_get_out_samples(p.resampler, 0);
      if (room <= 0) return false;
      const std::size_t at = out.size();
      out.resize(at + 2 * static_cast<std::size_t>(room));
      auto* target = reinterpret_cast<std::uint8_t*>(out.data() + at);
      // Null input flushes the buffered tail. It is returned with true, so the caller learns of
      // the end from a further call.
      const int converted = swr_convert(p.resampler, &target, room, nullptr, 0);
      out.resize(at + 2 * static_cast<std::size_t>(std::max(converted, 0)));
      return converted > 0;
    }
    if (got != AVERROR(EAGAIN)) return std::unexpected(Error{ffmpeg_error_text("avcodec_receive_frame", got)});
    if (p.flushed) return false;
    const int read = av_read_frame(p.format, p.packet);
    if (read == AVERROR_EOF) {
      p.flushed = true;
      // A null packet starts draining: frames the decoder still holds come out before it reports
      // AVERROR_EOF.
      LUMVIK_TRY_VOID(ffmpeg_check(avcodec_send_packet(p.codec, nullptr), "avcodec_send_packet"));
      continue;
    }
    LUMVIK_TRY_VOID(ffmpeg_check(read, "av_read_frame"));
    if (p.packet->stream_index == p.stream) {
      const int sent = avcodec_send_packet(p.codec, p.packet);
      // Released before the check, so the packet is free for the next av_read_frame on either
      // outcome.
      av_packet_unref(p.packet);
      LUMVIK_TRY_VOID(ffmpeg_check(sent, "avcodec_send_packet"));
    } else {
      av_packet_unref(p.packet);
    }
  }
}

}  // namespace lumvik
