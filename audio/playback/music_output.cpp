#include "audio/playback/music_output.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "audio/base/host_time.h"
#include "audio/base/named_thread.h"
#include "audio/base/spsc_ring.h"
#include "audio/playback/music_clock.h"
#include "audio/playback/music_file.h"
#include "audio/pulse/pulse_connection.h"

namespace lumvik {

double music_clock_position(const MusicClockValues& clock, double rate, std::uint64_t now_ns) {
  if (clock.anchor_ns == 0) return clock.start_ms;
  const double since = static_cast<double>(static_cast<std::int64_t>(now_ns - clock.anchor_ns)) / 1e9;
  const double frames = std::max(rate * since + static_cast<double>(clock.frames_played), 0.0);
  return clock.start_ms + frames / rate * 1000.0;
}

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kRingFloats = 192000;  // 2 s of stereo at 48 kHz
constexpr std::uint64_t kCheckEveryNs = 250'000'000ULL;
constexpr auto kOutputConnectTimeout = 300ms;
constexpr auto kOutputQueryTimeout = 300ms;
constexpr auto kOutputStreamTimeout = 1000ms;
constexpr auto kPrimeLimit = 500ms;
constexpr std::uint32_t kTargetLatencyMs = 80;  // room for a late callback on a busy machine

// What the output callback owns: the ring's reading end and its own count of frames.
struct CallbackContext {
  RingEnd<float> ring;
  MusicClock* clock = nullptr;
  double start_ms = 0;
  double rate = 48000;
  std::uint64_t frames_played = 0;
  std::uint64_t owed = 0;  // silent frames played in underruns, skipped from the ring later
  // When frame 0 is heard (host ns), smoothed over the server's latency reports.
  std::optional<double> first_heard_ns;
};

// Each latency report says when frame 0 is heard, give or take the server's jitter of a few
// ms: the estimate follows the reports slowly, and jumps only when they move far (the
// server played silence in an underrun, so everything after is heard later).
constexpr double kHeardJumpNs = 20e6;
constexpr double kHeardSmoothing = 0.05;

void note_heard(CallbackContext& c, double report_ns) {
  if (!c.first_heard_ns || std::fabs(report_ns - *c.first_heard_ns) > kHeardJumpNs) {
    c.first_heard_ns = report_ns;
  } else {
    *c.first_heard_ns += (report_ns - *c.first_heard_ns) * kHeardSmoothing;
  }
}

// The output callback: publishes when the frame it is about to write will be heard, then
// fills the request from the ring (silence when it runs dry, made up later).
void on_write(pa_stream* stream, size_t requested, void* userdata) {
  auto* c = static_cast<CallbackContext*>(userdata);
  void* data = nullptr;
  size_t bytes = requested;
  if (pa_stream_begin_write(stream, &data, &bytes) < 0 || !data) return;
  const std::size_t frames = bytes / (2 * sizeof(float));
  pa_usec_t latency = 0;
  int negative = 0;
  // A report of 0 comes before the server has said anything of its buffers.
  if (pa_stream_get_latency(stream, &latency, &negative) == 0 && latency > 0) {
    const auto now = static_cast<double>(host_time_now_ns());
    const double heard = negative ? now - latency * 1000.0 : now + latency * 1000.0;
    note_heard(*c, heard - static_cast<double>(c->frames_played) * 1e9 / c->rate);
    const double anchor = *c->first_heard_ns + static_cast<double>(c->frames_played) * 1e9 / c->rate;
    c->clock->write(MusicClockValues{c->start_ms, c->frames_played, static_cast<std::uint64_t>(anchor)});
  }
  if (c->owed > 0) c->owed -= c->ring->discard(2 * std::min<std::uint64_t>(c->owed, c->ring->readable() / 2)) / 2;
  auto* out = static_cast<float*>(data);
  const std::size_t taken = c->ring->pop(std::span<float>(out, 2 * std::min(frames, c->ring->readable() / 2))) / 2;
  std::fill(out + 2 * taken, out + 2 * frames, 0.0f);
  c->owed += frames - taken;
  pa_stream_write(stream, data, frames * 2 * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
  c->frames_played += frames;
}

struct Decoder {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);

  void end() {
    stop->store(true);
    if (thread.joinable()) thread.join();
  }
};

struct Output {
  std::string sink;
  std::uint32_t rate = 0;
  pa_stream* stream = nullptr;
  std::unique_ptr<CallbackContext> context;
  Decoder decoder;
};

// Pushes all of `samples` into the ring, waiting 5 ms while it is full; false when stopped.
bool push_all(SpscRing<float>& ring, std::span<const float> samples, const std::atomic<bool>& stop) {
  while (!samples.empty()) {
    samples = samples.subspan(ring.push(samples));
    if (samples.empty()) break;
    if (stop.load()) return false;
    std::this_thread::sleep_for(5ms);
    if (stop.load()) return false;
  }
  return true;
}

// The thread "lumvik music decoder": fills the ring from `start_ms` on at `rate`.
void run_decoder(std::shared_ptr<std::mutex> file_mutex, std::shared_ptr<MusicFile> file, double start_ms,
                 std::uint32_t rate, RingEnd<float> ring, std::shared_ptr<std::atomic<bool>> stop,
                 std::shared_ptr<std::atomic<bool>> done) {
  {
    std::lock_guard lock(*file_mutex);
    const auto first = static_cast<std::uint64_t>(std::max(start_ms, 0.0) / 1000.0 * file->file_rate());
    if (file->start_at(first, rate)) {
      bool going = true;
      if (start_ms < 0) {
        // Music that starts later than the replay position: silence first.
        const std::vector<float> silence(2 * 4096, 0.0f);
        auto frames = static_cast<std::uint64_t>(std::floor(-start_ms / 1000.0 * rate));
        while (going && frames > 0) {
          const std::uint64_t block = std::min<std::uint64_t>(frames, 4096);
          going = push_all(*ring, std::span<const float>(silence.data(), 2 * block), *stop);
          frames -= block;
        }
      }
      std::vector<float> decoded;
      while (going) {
        decoded.clear();
        auto more = file->read(decoded);
        if (!more) break;
        going = push_all(*ring, decoded, *stop) && *more;
      }
    }
  }
  done->store(true);
}

class PulseMusicPlayer final : public MusicPlayer {
 public:
  explicit PulseMusicPlayer(std::unique_ptr<MusicFile> file) : file_(std::move(file)) {}
  ~PulseMusicPlayer() override {
    pause();
    std::lock_guard lock(output_mutex_);
    connection_.reset();
  }

  void play_from(double position_ms) override {
    std::lock_guard lock(output_mutex_);
    tear_down();
    running_.store(false);
    if (!start_output(position_ms)) {
      // No output: the clock runs on host time from the requested position.
      clock_.write(MusicClockValues{position_ms, 0, host_time_now_ns()});
    }
    running_.store(true);
  }

  void pause() override {
    running_.store(false);
    std::lock_guard lock(output_mutex_);
    tear_down();
  }

  std::optional<double> position() override {
    if (!running_.load()) return std::nullopt;
    const MusicClockValues values = clock_.read();
    double rate;
    {
      std::lock_guard lock(rate_mutex_);
      rate = rate_;
    }
    const std::uint64_t now = host_time_now_ns();
    const double position = music_clock_position(values, rate, now);
    const std::uint64_t last = last_check_ns_.load();
    if (now > last && now - last < kCheckEveryNs) return position;
    last_check_ns_.store(now);
    if (device_changed()) play_from(position);
    return position;
  }

 private:
  // With the output mutex held: the default sink now, if the server has one.
  std::optional<PulseSinkFacts> default_sink() {
    if (connection_ && !connection_->alive()) {
      tear_down();  // its stream belongs to the connection that has gone
      connection_.reset();
    }
    if (!connection_) {
      auto connected = PulseConnection::connect("lumvik replay", kOutputConnectTimeout);
      if (!connected) return std::nullopt;
      connection_ = std::move(*connected);
    }
    auto server = connection_->server(kOutputQueryTimeout);
    if (!server || server->default_sink.empty()) return std::nullopt;
    auto sink = connection_->sink(server->default_sink, kOutputQueryTimeout);
    if (!sink) return std::nullopt;
    return *sink;
  }

  bool device_changed() {
    std::lock_guard lock(output_mutex_);
    auto sink = default_sink();
    if (!output_) return sink.has_value();
    if (!sink || sink->name != output_->sink || sink->rate != output_->rate) return true;
    PulseConnection::Lock pulse(*connection_);
    return pa_stream_get_state(output_->stream) != PA_STREAM_READY;  // killed with its sink
  }

  // With the output mutex held; false when no output could be made.
  bool start_output(double position_ms) {
    auto sink = default_sink();
    if (!sink) return false;
    {
      std::lock_guard lock(rate_mutex_);
      rate_ = sink->rate;
    }
    Output output;
    output.sink = sink->name;
    output.rate = sink->rate;
    output.context = std::make_unique<CallbackContext>();
    output.context->ring = std::make_shared<SpscRing<float>>(kRingFloats);
    output.context->clock = &clock_;
    output.context->start_ms = position_ms;
    output.context->rate = sink->rate;
    auto thread = start_named_thread("lumvik music decoder",
                                     [file_mutex = file_mutex_, file = file_, position_ms, rate = sink->rate,
                                      ring = output.context->ring, stop = output.decoder.stop, done = output.decoder.done] {
                                       run_decoder(file_mutex, file, position_ms, rate, ring, stop, done);
                                     });
    if (!thread) return false;
    output.decoder.thread = std::move(*thread);
    clock_.write(MusicClockValues{position_ms, 0, 0});

    // 150 ms of music in the ring before the stream asks for any.
    const std::size_t primed = 2 * static_cast<std::size_t>(std::floor(sink->rate * 0.15));
    const auto limit = std::chrono::steady_clock::now() + kPrimeLimit;
    while (output.context->ring->readable() < primed && !output.decoder.done->load() &&
           std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(2ms);
    }
    if (!connect_stream(output)) {
      close_stream(output);
      output.decoder.end();
      return false;
    }
    output_ = std::move(output);
    return true;
  }

  bool connect_stream(Output& output) {
    PulseConnection::Lock pulse(*connection_);
    pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, output.rate, 2};
    pa_channel_map map;
    pa_channel_map_init_stereo(&map);
    output.stream = pa_stream_new(connection_->context(), "lumvik replay", &spec, &map);
    if (!output.stream) return false;
    pa_stream_set_write_callback(output.stream, on_write, output.context.get());
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kTargetLatencyMs * 1000, &spec));
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(pa_usec_to_bytes(10'000, &spec));
    attr.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                      PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_playback(output.stream, output.sink.c_str(), &attr, flags, nullptr, nullptr) < 0) return false;
    pa_stream* stream = output.stream;
    connection_->wait_locked(
        [&] { return pa_stream_get_state(stream) == PA_STREAM_READY || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)); },
        kOutputStreamTimeout);
    return pa_stream_get_state(stream) == PA_STREAM_READY;
  }

  // With the output mutex held (and the connection still there).
  void close_stream(Output& output) {
    if (!output.stream) return;
    PulseConnection::Lock pulse(*connection_);
    pa_stream_set_write_callback(output.stream, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(output.stream))) pa_stream_disconnect(output.stream);
    pa_stream_unref(output.stream);
    output.stream = nullptr;
  }

  void tear_down() {
    if (!output_) return;
    close_stream(*output_);
    output_->decoder.end();
    output_.reset();
  }

  std::shared_ptr<std::mutex> file_mutex_ = std::make_shared<std::mutex>();
  std::shared_ptr<MusicFile> file_;
  MusicClock clock_;
  std::atomic<bool> running_{false};
  std::mutex rate_mutex_;
  double rate_ = 48000.0;
  std::mutex output_mutex_;  // guards output_ and connection_
  std::unique_ptr<PulseConnection> connection_;
  std::optional<Output> output_;
  std::atomic<std::uint64_t> last_check_ns_{0};
};

}  // namespace

std::unique_ptr<MusicPlayer> open_music_player(const std::filesystem::path& music_file) {
  auto file = MusicFile::open(music_file);
  if (!file) return nullptr;
  return std::make_unique<PulseMusicPlayer>(std::move(*file));
}

}  // namespace lumvik
