#pragma once
// The crash-report client: while the user consents to crash reports it takes UI errors and
// native crashes and sends each as an envelope from its own sending thread. Closing it
// gives what is queued 2 s to go out; a closed client sends nothing more.
//
// One client at a time is the process-wide default (the hub); crash capture and
// report_ui_error go through it, and a closed default counts as no client.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "core/crash/report_event.h"
#include "core/crash/sentry_dsn.h"

namespace lumvik {

// Posts one envelope to the service; the failure text is the client's business alone.
using EnvelopeTransport = std::function<Result<void>(const SentryDsn& dsn, const std::string& envelope)>;

struct CrashReporterSettings {
  SentryDsn dsn;
  std::string release;
  EnvelopeTransport transport;
  std::chrono::milliseconds shutdown_timeout{2000};
  std::size_t queue_limit = 30;  // events beyond it are dropped
};

class CrashReporter {
 public:
  explicit CrashReporter(CrashReporterSettings settings);
  ~CrashReporter();  // closes
  CrashReporter(const CrashReporter&) = delete;
  CrashReporter& operator=(const CrashReporter&) = delete;

  // An address and an open transport.
  bool enabled() const;

  // Adds release, environment, contexts and (when it has none) the calling thread's stack,
  // scrubs the event and queues it. False when closed or the queue is full.
  bool capture(ReportEvent event);

  // Waits until everything queued has been handed to the transport, at most `timeout`.
  bool flush(std::chrono::milliseconds timeout);

  // Stops taking events and waits for the queue at most the shutdown time; a post still
  // running after that finishes on its own. Otherwise the sending thread has ended when it
  // returns, so nothing of the client is torn down beside the process's own exit.
  void close();

  struct Shared;  // the queue; the sending thread keeps it while a late post runs

 private:
  std::shared_ptr<Shared> shared_;
  std::thread sender_;
};

// The hub: the process-wide default client (empty at start).
std::shared_ptr<CrashReporter> default_crash_reporter();
void set_default_crash_reporter(std::shared_ptr<CrashReporter> reporter);
// The default client exists and is enabled.
bool crash_reporter_enabled();

}  // namespace lumvik
