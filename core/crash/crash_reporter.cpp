#include "core/crash/crash_reporter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <nlohmann/json.hpp>

#include "core/base/time_text.h"
#include "core/crash/scrub.h"

namespace lumvik {

struct CrashReporter::Shared {
  CrashReporterSettings settings;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> queue;  // envelopes waiting
  bool sending = false;           // the thread holds one envelope it is posting
  bool closed = false;
};

namespace {

void send_loop(const std::shared_ptr<CrashReporter::Shared>& shared) {
  std::unique_lock lock(shared->mutex);
  for (;;) {
    shared->changed.wait(lock, [&] { return shared->closed || !shared->queue.empty(); });
    if (shared->queue.empty()) return;  // closed and drained
    std::string envelope = std::move(shared->queue.front());
    shared->queue.pop_front();
    shared->sending = true;
    lock.unlock();
    (void)shared->settings.transport(shared->settings.dsn, envelope);
    lock.lock();
    shared->sending = false;
    shared->changed.notify_all();
  }
}

// Whether any exception of the event carries stack frames.
bool has_stack_trace(const ReportEvent& event) {
  if (event.contains("threads")) return true;
  const auto exception = event.find("exception");
  if (exception == event.end() || !exception->is_object() || !exception->contains("values")) return false;
  for (const auto& value : (*exception)["values"]) {
    if (value.is_object() && value.contains("stacktrace")) return true;
  }
  return false;
}

// The client's processing of an event before it is queued.
ReportEvent prepare(ReportEvent event, const CrashReporterSettings& settings) {
  if (!event.contains("event_id")) event["event_id"] = new_event_id();
  if (!event.contains("timestamp")) event["timestamp"] = rfc3339_utc(wall_clock_now());
  if (!event.contains("release")) event["release"] = settings.release;
  if (!event.contains("environment")) event["environment"] = "production";
  event["sdk"] = {{"name", "lumvik"}, {"version", settings.release}};
  event = finish_report_event(std::move(event));
  if (!has_stack_trace(event)) {
    event["threads"] = {{"values", nlohmann::json::array({{{"current", true},
                                                            {"stacktrace", {{"frames", native_stack_frames(2)}}}}})}};
  }
  return scrub_report_event(std::move(event));  // the before-send hook: always keeps the event
}

std::mutex hub_mutex;
std::shared_ptr<CrashReporter> hub_client;

}  // namespace

CrashReporter::CrashReporter(CrashReporterSettings settings) : shared_(std::make_shared<Shared>()) {
  shared_->settings = std::move(settings);
  sender_ = std::thread([shared = shared_] { send_loop(shared); });
}

CrashReporter::~CrashReporter() { close(); }

bool CrashReporter::enabled() const {
  std::lock_guard lock(shared_->mutex);
  return !shared_->closed;
}

bool CrashReporter::capture(ReportEvent event) {
  if (!enabled()) return false;
  const std::string envelope = sentry_envelope(prepare(std::move(event), shared_->settings));
  std::lock_guard lock(shared_->mutex);
  if (shared_->closed || shared_->queue.size() >= shared_->settings.queue_limit) return false;
  shared_->queue.push_back(envelope);
  shared_->changed.notify_all();
  return true;
}

bool CrashReporter::flush(std::chrono::milliseconds timeout) {
  std::unique_lock lock(shared_->mutex);
  return shared_->changed.wait_for(lock, timeout, [&] { return shared_->queue.empty() && !shared_->sending; });
}

void CrashReporter::close() {
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->closed) return;
    shared_->closed = true;
    shared_->changed.notify_all();
  }
  (void)flush(shared_->settings.shutdown_timeout);
  // What did not go out in time is dropped; the sender ends after its current post.
  bool posting = false;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->queue.clear();
    posting = shared_->sending;
  }
  // An idle sender ends at once and is waited for: left to end on its own it could free the
  // transport while the process exits (the default client is closed by static destruction).
  // A post stuck past the shutdown time is not waited for.
  if (!sender_.joinable()) return;
  if (posting || sender_.get_id() == std::this_thread::get_id()) {
    sender_.detach();
  } else {
    sender_.join();
  }
}

std::shared_ptr<CrashReporter> default_crash_reporter() {
  std::lock_guard lock(hub_mutex);
  return hub_client;
}

void set_default_crash_reporter(std::shared_ptr<CrashReporter> reporter) {
  std::lock_guard lock(hub_mutex);
  hub_client = std::move(reporter);
}

bool crash_reporter_enabled() {
  const auto client = default_crash_reporter();
  return client && client->enabled();
}

}  // namespace lumvik
