/*
 * Turns a stereo float WAV into AAC in one pass, through a FIFO that evens out the decoder's block
 * sizes and the encoder's frame size. Converter's steps must run in the order open_input,
 * open_output, copy, close_output, since the output takes its sample rate from the opened decoder.
 * Within copy, audio goes from take_decoded through queue_planar and encode_from_fifo to
 * write_encoded. Small owning structs hold the ffmpeg objects, so an early return from a step
 * releases them. The result gets its final name only after the output has closed without error.
 */
#include "audio/convert/music_conversion.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include <cstdio>
#include <memory>

#include "audio/base/ffmpeg_text.h"
#include "core/files/write_guard.h"
#include "core/recording/recording_summary.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;

struct FormatInput {
  AVFormatContext* context = nullptr;
  ~FormatInput() { avformat_close_input(&context); }
};
// Closes the file itself when a step failed before close_output; after a successful close pb is
// null and only the context is left to free.
struct FormatOutput {
  AVFormatContext* context = nullptr;
  ~FormatOutput() {
    if (!context) return;
    if (context->pb) avio_closep(&context->pb);
    avformat_free_context(context);
  }
};
struct Codec {
  AVCodecContext* context = nullptr;
  ~Codec() { avcodec_free_context(&context); }
};
struct Fifo {
  AVAudioFifo* fifo = nullptr;
  ~Fifo() {
    if (fifo) av_audio_fifo_free(fifo);
  }
};
struct Packet {
  AVPacket* packet = av_packet_alloc();
  ~Packet() { av_packet_free(&packet); }
};
struct Frame {
  AVFrame* frame = av_frame_alloc();
  ~Frame() { av_frame_free(&frame); }
};

// The WAV's decoding and the M4A's encoding, one block after the other.
class Converter {
 public:
  Converter(const std::atomic<bool>& stop, const std::function<void(std::uint64_t)>& progress)
      : stop_(stop), progress_(progress) {}

  Result<void> open_input(const fs::path& wav) {
    LUMVIK_TRY_VOID(ffmpeg_check(avformat_open_input(&in_.context, wav.c_str(), nullptr, nullptr), "avformat_open_input"));
    LUMVIK_TRY_VOID(ffmpeg_check(avformat_find_stream_info(in_.context, nullptr), "avformat_find_stream_info"));
    stream_ = av_find_best_stream(in_.context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // stream_ holds either a stream index or a negative error code, so it is checked before it
    // indexes the streams.
    LUMVIK_TRY_VOID(ffmpeg_check(stream_, "av_find_best_stream"));
    const AVCodecParameters* parameters = in_.context->streams[stream_]->codecpar;
    if (parameters->ch_layout.nb_channels != 2) return fail(kNotMusicWavText);
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) return fail("avcodec_find_decoder: no decoder");
    decoder_.context = avcodec_alloc_context3(codec);
    LUMVIK_TRY_VOID(ffmpeg_check(avcodec_parameters_to_context(decoder_.context, parameters), "avcodec_parameters_to_context"));
    return ffmpeg_check(avcodec_open2(decoder_.context, codec, nullptr), "avcodec_open2");
  }

  Result<void> open_output(const fs::path& part) {
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) return fail("avcodec_find_encoder_by_name: no AAC encoder");
    encoder_.context = avcodec_alloc_context3(codec);
    AVCodecContext* enc = encoder_.context;
    // The encoder runs at the WAV's own rate, so nothing is resampled and one frame read is one
    // frame encoded.
    enc->sample_rate = decoder_.context->sample_rate;
    av_channel_layout_default(&enc->ch_layout, 2);
    enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    enc->bit_rate = kMusicBitRate;
    // Timestamps count stereo frames: at 48000 Hz a pts of 48000 is one second.
    enc->time_base = AVRational{1, enc->sample_rate};
    // The muxer is named: the ".part" name would tell libavformat nothing.
    LUMVIK_TRY_VOID(ffmpeg_check(avformat_alloc_output_context2(&out_.context, nullptr, "ipod", part.c_str()),
                                 "avformat_alloc_output_context2"));
    // This flag must be set before the encoder opens, because opening is when it produces the
    // header data that the container stores once. That is why the output context is made first.
    if (out_.context->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    LUMVIK_TRY_VOID(ffmpeg_check(avcodec_open2(enc, codec, nullptr), "avcodec_open2"));
    AVStream* stream = avformat_new_stream(out_.context, nullptr);
    if (!stream) return fail("avformat_new_stream: out of memory");
    // Only a wish: avformat_write_header may choose another time base, so write_encoded rescales
    // each packet.
    stream->time_base = enc->time_base;
    LUMVIK_TRY_VOID(ffmpeg_check(avcodec_parameters_from_context(stream->codecpar, enc), "avcodec_parameters_from_context"));
    // Opening for writing empties a part left by an earlier run.
    LUMVIK_TRY_VOID(ffmpeg_check(avio_open(&out_.context->pb, part.c_str(), AVIO_FLAG_WRITE), "avio_open"));
    LUMVIK_TRY_VOID(ffmpeg_check(avformat_write_header(out_.context, nullptr), "avformat_write_header"));
    // Comes after avcodec_open2, which sets frame_size. The size is only a starting capacity, as
    // the FIFO grows when a write needs more room.
    fifo_.fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, enc->frame_size);
    if (!fifo_.fifo) return fail("av_audio_fifo_alloc: out of memory");
    return {};
  }

  // Takes one packet at a time right through to the output, then drains the stages in order:
  // decoder, FIFO, encoder, trailer. Draining a later stage first would lose the audio still held
  // in an earlier one.
  Result<void> copy() {
    Packet packet;
    Frame frame;
    for (;;) {
      // Looked at once per packet, so a stop takes effect between blocks; once the input has
      // ended, the draining below runs to completion.
      if (stop_.load()) return fail(kConversionStoppedText);
      const int read = av_read_frame(in_.context, packet.packet);
      if (read == AVERROR_EOF) break;
      LUMVIK_TRY_VOID(ffmpeg_check(read, "av_read_frame"));
      if (packet.packet->stream_index == stream_) {
        LUMVIK_TRY_VOID(ffmpeg_check(avcodec_send_packet(decoder_.context, packet.packet), "avcodec_send_packet"));
        LUMVIK_TRY_VOID(take_decoded(frame.frame));
      }
      av_packet_unref(packet.packet);
      if (progress_) progress_(frames_read_);
    }
    // A null packet tells the decoder that the input is over, so take_decoded can fetch the frames
    // it still holds.
    LUMVIK_TRY_VOID(ffmpeg_check(avcodec_send_packet(decoder_.context, nullptr), "avcodec_send_packet"));
    LUMVIK_TRY_VOID(take_decoded(frame.frame));
    LUMVIK_TRY_VOID(encode_from_fifo(true));
    LUMVIK_TRY_VOID(ffmpeg_check(avcodec_send_frame(encoder_.context, nullptr), "avcodec_send_frame"));
    LUMVIK_TRY_VOID(write_encoded());
    return ffmpeg_check(av_write_trailer(out_.context), "av_write_trailer");
  }

  // Closing writes out what is still buffered, so a full disk may show only here; checking the
  // result keeps such a file from being renamed into place.
  Result<void> close_output() {
    const int closed = avio_closep(&out_.context->pb);
    return ffmpeg_check(closed, "avio_closep");
  }

 private:
  // Empties the decoder after each packet, so that it can accept the next one. EAGAIN means it
  // wants more input and EOF that it is drained; both are a normal end here.
  Result<void> take_decoded(AVFrame* frame) {
    for (;;) {
      const int got = avcodec_receive_frame(decoder_.context, frame);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return {};
      LUMVIK_TRY_VOID(ffmpeg_check(got, "avcodec_receive_frame"));
      LUMVIK_TRY_VOID(queue_planar(frame));
      // Counted before the unref, which resets nb_samples to 0.
      frames_read_ += static_cast<std::uint64_t>(frame->nb_samples);
      av_frame_unref(frame);
      LUMVIK_TRY_VOID(encode_from_fifo(false));
    }
  }

  // The WAV's interleaved float frames, split into the encoder's two planes.
  Result<void> queue_planar(const AVFrame* frame) {
    if (frame->format != AV_SAMPLE_FMT_FLT && frame->format != AV_SAMPLE_FMT_FLTP) return fail(kNotMusicWavText);
    const int count = frame->nb_samples;
    if (frame->format == AV_SAMPLE_FMT_FLT) {
      left_.resize(static_cast<std::size_t>(count));
      right_.resize(static_cast<std::size_t>(count));
      const auto* samples = reinterpret_cast<const float*>(frame->data[0]);
      // Samples alternate left, right: frame 3 is samples[6] and samples[7].
      for (int i = 0; i < count; ++i) {
        left_[static_cast<std::size_t>(i)] = samples[2 * i];
        right_[static_cast<std::size_t>(i)] = samples[2 * i + 1];
      }
      void* planes[2] = {left_.data(), right_.data()};
      if (av_audio_fifo_write(fifo_.fifo, planes, count) < count) return fail("av_audio_fifo_write: out of memory");
    } else {
      void* planes[2] = {frame->data[0], frame->data[1]};
      if (av_audio_fifo_write(fifo_.fifo, planes, count) < count) return fail("av_audio_fifo_write: out of memory");
    }
    return {};
  }

  // Encodes whole frames and leaves the remainder queued for the next call; only `last` lets a
  // shorter final frame through. With a frame size of 1024 and 2500 frames queued, two frames are
  // encoded and 452 stay; a last call then encodes those 452.
  Result<void> encode_from_fifo(bool last) {
    const int size = encoder_.context->frame_size;
    while (av_audio_fifo_size(fifo_.fifo) >= size || (last && av_audio_fifo_size(fifo_.fifo) > 0)) {
      Frame frame;
      frame.frame->nb_samples = std::min(size, av_audio_fifo_size(fifo_.fifo));
      frame.frame->format = AV_SAMPLE_FMT_FLTP;
      frame.frame->sample_rate = encoder_.context->sample_rate;
      av_channel_layout_copy(&frame.frame->ch_layout, &encoder_.context->ch_layout);
      LUMVIK_TRY_VOID(ffmpeg_check(av_frame_get_buffer(frame.frame, 0), "av_frame_get_buffer"));
      av_audio_fifo_read(fifo_.fifo, reinterpret_cast<void**>(frame.frame->data), frame.frame->nb_samples);
      // The pts is the number of frames encoded before this one: 0, 1024, 2048 for a frame size of
      // 1024.
      frame.frame->pts = frames_encoded_;
      frames_encoded_ += frame.frame->nb_samples;
      LUMVIK_TRY_VOID(ffmpeg_check(avcodec_send_frame(encoder_.context, frame.frame), "avcodec_send_frame"));
      LUMVIK_TRY_VOID(write_encoded());
    }
    return {};
  }

  // Takes every packet the encoder has ready, possibly none, since it may hold back several frames
  // before its first output.
  Result<void> write_encoded() {
    Packet packet;
    for (;;) {
      const int got = avcodec_receive_packet(encoder_.context, packet.packet);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return {};
      LUMVIK_TRY_VOID(ffmpeg_check(got, "avcodec_receive_packet"));
      packet.packet->stream_index = 0;
      av_packet_rescale_ts(packet.packet, encoder_.context->time_base, out_.context->streams[0]->time_base);
      // Takes over the packet's data and leaves the packet blank, so the loop reuses it without an
      // unref.
      LUMVIK_TRY_VOID(ffmpeg_check(av_interleaved_write_frame(out_.context, packet.packet), "av_interleaved_write_frame"));
    }
  }

  // Both are references to the caller's objects, which must outlive the converter; stop_ may be
  // set from another thread during the copy.
  const std::atomic<bool>& stop_;
  const std::function<void(std::uint64_t)>& progress_;
  FormatInput in_;
  FormatOutput out_;
  Codec decoder_;
  Codec encoder_;
  Fifo fifo_;
  int stream_ = -1;
  std::uint64_t frames_read_ = 0;
  std::int64_t frames_encoded_ = 0;
  std::vector<float> left_, right_;
};

}  // namespace

Result<void> convert_music_to_m4a(const fs::path& recording, const std::atomic<bool>& stop,
                                  const std::function<void(std::uint64_t)>& progress) {
  const fs::path wav = companion_path(recording, "wav");
  const fs::path m4a = companion_path(recording, "m4a");
  const fs::path part = companion_path(recording, "m4a.part");
  // Both paths are checked before anything is opened or created, so a refusal leaves the files as
  // they were.
  LUMVIK_TRY_VOID(check_write_path(m4a));
  LUMVIK_TRY_VOID(check_write_path(part));

  quiet_ffmpeg_logs();
  // The lambda bounds the converter's life: its files are closed before the part is removed or
  // renamed below.
  Result<void> converted = [&]() -> Result<void> {
    Converter converter(stop, progress);
    LUMVIK_TRY_VOID(converter.open_input(wav));
    LUMVIK_TRY_VOID(converter.open_output(part));
    LUMVIK_TRY_VOID(converter.copy());
    return converter.close_output();
  }();
  if (!converted) {
    std::error_code ignored;
    fs::remove(part, ignored);
    return converted;
  }
  std::error_code error;
  fs::rename(part, m4a, error);
  if (error) return fail(error.message());  // the part and the WAV both stay
  // The WAV goes only after the rename succeeded, so a complete copy of the music exists at each
  // moment.
  fs::remove(wav, error);
  // The recording was deleted meanwhile: what was made for it goes too.
  if (!fs::exists(recording)) fs::remove(m4a, error);
  return {};
}

}  // namespace lumvik
