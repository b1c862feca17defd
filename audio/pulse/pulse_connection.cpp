/*
 * Turns libpulse's asynchronous calls into blocking ones with a time-out. connect starts the
 * loop's thread and waits for the context to settle. A question then takes the loop's lock, hands
 * a Query on its own stack to a callback on that thread, and polls until the callback marks it
 * done. The lock guards the Query, and an operation that outlasts its time-out is cancelled before
 * the Query goes.
 */
#include "audio/pulse/pulse_connection.h"

#include <thread>

namespace lumvik {
namespace {

// done and facts are separate because a query can finish without an answer.
template <typename Facts>
struct Query {
  bool done = false;
  std::optional<Facts> facts;
};

void on_server_info(pa_context*, const pa_server_info* info, void* userdata) {
  auto* query = static_cast<Query<PulseServerFacts>*>(userdata);
  // Null info means the request failed: facts stay empty and the caller reports an error. The name
  // is copied, as the server's strings last only for the callback.
  if (info) query->facts = PulseServerFacts{info->default_sink_name ? info->default_sink_name : "", info->cookie};
  query->done = true;
}

void on_sink_info(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
  auto* query = static_cast<Query<PulseSinkFacts>*>(userdata);
  // Called once for each entry, then with a nonzero eol: positive at the end of the list, negative
  // on an error such as an unknown name.
  if (eol != 0) {
    query->done = true;
    return;
  }
  if (info && !query->facts) {
    // libpulse gives latency in microseconds: 25000 becomes 25000000 ns.
    query->facts = PulseSinkFacts{info->name ? info->name : "", info->sample_spec.rate,
                                  info->monitor_source_name ? info->monitor_source_name : "",
                                  info->state == PA_SINK_RUNNING, info->latency * 1000,
                                  (info->flags & PA_SINK_HARDWARE) != 0};
  }
}

void on_source_info(pa_context*, const pa_source_info* info, int eol, void* userdata) {
  auto* query = static_cast<Query<PulseSourceFacts>*>(userdata);
  if (eol != 0) {
    query->done = true;
    return;
  }
  if (info && !query->facts) {
    PulseSourceFacts facts{info->name ? info->name : "", info->sample_spec.rate, std::nullopt,
                           info->state == PA_SOURCE_RUNNING, info->latency * 1000};
    // PA_INVALID_INDEX marks a source that monitors no sink; the field then stays empty.
    if (info->monitor_of_sink != PA_INVALID_INDEX) facts.monitor_of_sink = info->monitor_of_sink;
    query->facts = std::move(facts);
  }
}

// True for failed and terminated contexts as well, so a refused connection ends the wait before
// the time-out.
bool context_settled(pa_context* context) {
  const pa_context_state_t state = pa_context_get_state(context);
  return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
}

}  // namespace

// wait_locked calls this with the lock released, which is when the loop's thread can run
// callbacks.
void PulseConnection::sleep_briefly() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

Result<std::unique_ptr<PulseConnection>> PulseConnection::connect(const char* client_name, Timeout timeout) {
  pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
  if (!loop) return fail("pa_threaded_mainloop_new: out of memory");
  pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), client_name);
  if (!context) {
    pa_threaded_mainloop_free(loop);
    return fail("pa_context_new: out of memory");
  }
  // From here the connection owns loop and context, and its destructor cleans up on the failing
  // returns below.
  std::unique_ptr<PulseConnection> connection(new PulseConnection(loop, context));
  if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return fail(connection->error_text("pa_context_connect"));
  }
  if (pa_threaded_mainloop_start(loop) < 0) return fail("pa_threaded_mainloop_start: the loop did not start");
  // Declared after connection, so a failing return releases the lock before the destructor stops
  // the loop.
  Lock lock(*connection);
  if (!connection->wait_locked([&] { return context_settled(context); }, timeout)) {
    return fail("pa_context_connect: no answer from the server");
  }
  if (pa_context_get_state(context) != PA_CONTEXT_READY) return fail(connection->error_text("pa_context_connect"));
  return connection;
}

PulseConnection::~PulseConnection() {
  {
    Lock lock(*this);
    pa_context_disconnect(context_);
  }
  // Called without the lock, since it waits for the loop's thread, which needs the lock to finish.
  // The context goes before the loop whose API it uses.
  pa_threaded_mainloop_stop(loop_);
  pa_context_unref(context_);
  pa_threaded_mainloop_free(loop_);
}

bool PulseConnection::alive() const {
  Lock lock(*this);
  return pa_context_get_state(context_) == PA_CONTEXT_READY;
}

std::string PulseConnection::error_text(const char* call) const {
  return std::string(call) + ": " + pa_strerror(pa_context_errno(context_));
}

// Needs the lock held. done is a reference, so each poll sees what the callback has written; a
// null operation means the request could not be sent.
bool PulseConnection::run_query(pa_operation* operation, const bool& done, Timeout timeout) const {
  if (!operation) return false;
  // An operation can also end without its callback, as when the connection drops; checking its
  // state avoids waiting out the time-out.
  const bool finished = wait_locked(
      [&] { return done || pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, timeout);
  // A query that is still running must not call back into a frame that has returned.
  if (!finished) pa_operation_cancel(operation);
  pa_operation_unref(operation);
  return finished && done;
}

Result<PulseServerFacts> PulseConnection::server(Timeout timeout) const {
  Lock lock(*this);
  Query<PulseServerFacts> query;
  // The query can be done and still have no facts, so both are tested.
  if (!run_query(pa_context_get_server_info(context_, on_server_info, &query), query.done, timeout) || !query.facts) {
    return fail(error_text("pa_context_get_server_info"));
  }
  return *query.facts;
}

Result<PulseSinkFacts> PulseConnection::sink(const std::string& name, Timeout timeout) const {
  Lock lock(*this);
  Query<PulseSinkFacts> query;
  if (!run_query(pa_context_get_sink_info_by_name(context_, name.c_str(), on_sink_info, &query), query.done, timeout) ||
      !query.facts) {
    return fail(error_text("pa_context_get_sink_info_by_name"));
  }
  return *query.facts;
}

// Takes an index such as the one in PulseSourceFacts::monitor_of_sink.
Result<PulseSinkFacts> PulseConnection::sink(std::uint32_t index, Timeout timeout) const {
  Lock lock(*this);
  Query<PulseSinkFacts> query;
  if (!run_query(pa_context_get_sink_info_by_index(context_, index, on_sink_info, &query), query.done, timeout) ||
      !query.facts) {
    return fail(error_text("pa_context_get_sink_info_by_index"));
  }
  return *query.facts;
}

Result<PulseSourceFacts> PulseConnection::source(const std::string& name, Timeout timeout) const {
  Lock lock(*this);
  Query<PulseSourceFacts> query;
  if (!run_query(pa_context_get_source_info_by_name(context_, name.c_str(), on_source_info, &query), query.done,
                 timeout) ||
      !query.facts) {
    return fail(error_text("pa_context_get_source_info_by_name"));
  }
  // Copied out while the lock is still held; the Query ends with this frame.
  return *query.facts;
}

}  // namespace lumvik
