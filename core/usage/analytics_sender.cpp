/*
 * Delivers finished events to the analytics service over HTTPS, one request per event. During
 * normal running a flush copies the configuration out of the shared state and hands it with the
 * events to a detached thread, which looks at the state again before each post. The exit path
 * skips those looks and shares only a small completion record with its thread, so the caller can
 * stop waiting while the thread goes on.
 */
#include "core/usage/analytics_sender.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/https/https_client.h"

namespace lumvik {

Result<void> post_analytics_event(const AnalyticsConfig& config, const AnalyticsEvent& event,
                                  std::chrono::milliseconds timeout) {
  std::string_view endpoint = config.endpoint;
  while (endpoint.ends_with('/')) endpoint.remove_suffix(1);
  HttpsRequest request;
  request.url = std::string(endpoint) + "/capture/";
  request.method = "POST";
  request.headers = {"Content-Type: application/json"};
  request.body = event.dump();
  request.timeout = timeout;
  request.limit = 64 * 1024;  // the answer is not looked at
  const auto answer = https_exchange(program_https_settings(config.ca_file), request);
  if (!answer) return fail("the analytics service could not be reached");
  if (answer->status < 200 || answer->status > 299) {
    return fail("the analytics service answered " + std::to_string(answer->status));
  }
  return {};
}

void send_analytics_batch(const SharedAnalytics& analytics, const AnalyticsConfig& config, AnalyticsEvents events) {
  for (const auto& event : events) {
    // The lock covers this check alone and is free again during the post. Consent withdrawn while
    // a post is under way therefore stops the next event, not the current one.
    const bool still_wanted = analytics->with([&](const AnalyticsState& state) {
      if (!analytics_enabled(state)) return false;
      const auto id = event.find("distinct_id");
      return id != event.end() && id->is_string() && id->get<std::string>() == *state.stats.install_id;
    });
    if (!still_wanted) return;
    (void)post_analytics_event(config, event, kAnalyticsPostTimeout);  // never retried
  }
}

void flush_analytics(const SharedAnalytics& analytics, AnalyticsEvents events) {
  if (events.empty()) return;
  auto config = analytics->with([](const AnalyticsState& state) { return state.config; });
  if (!config) return;
  try {
    // The captured handle keeps the state alive until the thread ends, even if the caller has let
    // go of its own.
    std::thread([analytics, config = std::move(*config), events = std::move(events)]() mutable {
      send_analytics_batch(analytics, config, std::move(events));
    }).detach();
  } catch (const std::system_error&) {
    // No thread to send them on: the events are lost, as a failed post would lose them.
  }
}

void post_exit_events(const AnalyticsConfig& config, AnalyticsEvents events, std::chrono::milliseconds wait) {
  if (events.empty()) return;
  // The thread may outlive the wait: what it shares with the exit lives in `done`.
  struct Done {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
  };
  auto done = std::make_shared<Done>();
  try {
    std::thread([config, events = std::move(events), done] {
      for (const auto& event : events) (void)post_analytics_event(config, event, kExitPostTimeout);
      // Setting the flag under the mutex keeps the notice from falling between the waiter's check
      // and its sleep, where it would be lost.
      std::lock_guard lock(done->mutex);
      done->finished = true;
      done->changed.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return;
  }
  std::unique_lock lock(done->mutex);
  // A thread that has already finished costs no wait. Two events may take up to 4 s of time-outs,
  // so the default 2 s wait can end before the second is answered.
  done->changed.wait_for(lock, wait, [&] { return done->finished; });
}

}  // namespace lumvik
