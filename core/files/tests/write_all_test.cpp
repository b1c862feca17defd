/*
 * Runs write_all against real pipes, once under a storm of timer signals with a slow reader and
 * once with the reading end closed. Both tests change process-wide signal handling and put the
 * previous handler back before they end.
 */
#include "core/files/write_all.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace lumvik {
namespace {

std::atomic<int> interruptions{0};
void count_interruption(int) { interruptions.fetch_add(1, std::memory_order_relaxed); }

// A timer signal every millisecond, without SA_RESTART: writes into a full pipe are cut short
// or interrupted, as a program's own timers and children can do to them.
class InterruptingTimer {
 public:
  InterruptingTimer() {
    struct sigaction action {};
    action.sa_handler = count_interruption;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &previous_);
    const itimerval every_ms{{0, 1000}, {0, 1000}};
    setitimer(ITIMER_REAL, &every_ms, nullptr);
  }
  // The timer is stopped before the old handler returns: by default a SIGALRM ends the process.
  ~InterruptingTimer() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous_, nullptr);
  }

 private:
  struct sigaction previous_ {};
};

TEST(WriteAll, delivers_every_byte_through_interrupted_and_short_writes) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // 4 MiB is far more than a pipe normally holds, so the writer has to wait for the reader again
  // and again.
  std::string sent(4 << 20, '\0');
  // 131 and 251 share no factor, so the pattern repeats only every 251 bytes and a lost or
  // repeated piece shows.
  for (std::size_t i = 0; i < sent.size(); i++) sent[i] = static_cast<char>(i * 131 % 251);
  std::string received;
  std::thread reader([&] {
    // With SIGALRM blocked in this thread, the signals fall on the writing thread, whose calls are
    // the ones to interrupt.
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    char chunk[16384];
    for (;;) {
      const ssize_t n = ::read(ends[0], chunk, sizeof chunk);
      if (n <= 0) break;
      received.append(chunk, static_cast<std::size_t>(n));
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  Result<void> outcome;
  {
    InterruptingTimer timer;
    outcome = write_all(ends[1], sent);
  }
  ::close(ends[1]);
  // The reader ends when read returns 0, which needs the writing end closed first; joining before
  // that would wait forever.
  reader.join();
  ::close(ends[0]);
  ASSERT_TRUE(outcome) << outcome.error().message;
  EXPECT_GT(interruptions.load(), 0);
  EXPECT_TRUE(received == sent) << "received " << received.size() << " of " << sent.size() << " bytes";
}

TEST(WriteAll, fails_with_the_system_error) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  // Unless SIGPIPE is ignored, writing to a pipe without a reader kills the process instead of
  // returning EPIPE.
  sigaction(SIGPIPE, &ignore, &previous);
  const auto outcome = write_all(ends[1], std::string_view("lost"));
  sigaction(SIGPIPE, &previous, nullptr);
  ::close(ends[1]);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().message, "Broken pipe");
}

}  // namespace
}  // namespace lumvik
