#include "audio/capture/tap_thread.h"

#include <chrono>
#include <thread>

#include "audio/capture/capture_stream.h"
#include "audio/pulse/pulse_connection.h"

namespace lumvik {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPollEvery = 250ms;
constexpr auto kRetryAfter = 2s;
constexpr auto kConnectTimeout = 1000ms;
constexpr auto kQueryTimeout = 500ms;
constexpr auto kStreamTimeout = 2000ms;

// What a stream was made for: a different source or another server run needs a new one.
struct ChangeKey {
  std::string source;
  std::uint32_t server_cookie = 0;
  bool operator==(const ChangeKey&) const = default;
};

struct Resolved {
  PulseSourceFacts source;
  ChangeKey key;
  bool playing = false;
  std::int64_t lead_ns = 0;  // heard this much after it arrives
};

Result<Resolved> resolve_source(const PulseConnection& connection, const std::optional<std::string>& named) {
  LUMVIK_TRY(server, connection.server(kQueryTimeout));
  std::string name;
  if (named) {
    name = *named;
  } else {
    if (server.default_sink.empty()) return fail("the server has no sink");
    LUMVIK_TRY(sink, connection.sink(server.default_sink, kQueryTimeout));
    name = sink.monitor_source;
  }
  LUMVIK_TRY(source, connection.source(name, kQueryTimeout));
  // Our own stream keeps a source running, so a monitor plays when its sink does.
  bool playing = source.running;
  auto lead = -static_cast<std::int64_t>(source.latency_ns);
  if (source.monitor_of_sink) {
    auto sink = connection.sink(*source.monitor_of_sink, kQueryTimeout);
    playing = sink && sink->running;
    // A device plays what it rendered its latency later; a virtual sink (a null sink)
    // renders each block just as it starts playing it, so its monitor is on time.
    lead = sink && sink->hardware ? static_cast<std::int64_t>(sink->latency_ns) : 0;
  }
  return Resolved{source, ChangeKey{source.name, server.cookie}, playing, lead};
}

class Tap {
 public:
  explicit Tap(TapThreadInputs inputs) : in_(std::move(inputs)), retry_at_(Clock::now()) {}
  ~Tap() { drop_connection(); }

  void poll() {
    if (connection_ && !connection_->alive()) drop_connection();
    if (!connection_) {
      if (Clock::now() < retry_at_) return;
      auto connected = PulseConnection::connect("lumvik music", kConnectTimeout);
      if (!connected) {
        retry_at_ = Clock::now() + kRetryAfter;
        return;
      }
      connection_ = std::move(*connected);
    }
    auto resolved = resolve_source(*connection_, in_.named_source);
    if (!resolved) return;  // nothing to record now; a running stream keeps running
    in_.shared->source_playing.store(resolved->playing);
    if (stream_ && stream_->alive() && key_ == resolved->key) {
      stream_->set_lead_ns(resolved->lead_ns);
      return;
    }
    if (Clock::now() < retry_at_) return;
    stream_.reset();
    auto opened = CaptureStream::open(*connection_, resolved->source, in_.shared, kStreamTimeout);
    if (!opened) {
      retry_at_ = Clock::now() + kRetryAfter;
      return;
    }
    stream_ = std::move(*opened);
    stream_->set_lead_ns(resolved->lead_ns);
    key_ = resolved->key;
    (void)in_.channel->send(stream_->ready());  // a writer that has gone only drops it
    in_.shared->tap_active.store(true);
  }

  void drop_connection() {
    stream_.reset();  // before the connection it runs on
    connection_.reset();
    in_.shared->source_playing.store(false);
  }

 private:
  TapThreadInputs in_;
  Clock::time_point retry_at_;
  std::unique_ptr<PulseConnection> connection_;
  std::unique_ptr<CaptureStream> stream_;
  ChangeKey key_;
};

}  // namespace

void run_tap_thread(TapThreadInputs inputs) {
  auto shared = inputs.shared;
  if (shared->stop_tap.load()) return;
  Tap tap(std::move(inputs));
  while (!shared->stop_tap.load()) {
    tap.poll();
    const auto deadline = Clock::now() + kPollEvery;
    while (Clock::now() < deadline && !shared->stop_tap.load()) std::this_thread::sleep_for(10ms);
  }
}

}  // namespace lumvik
