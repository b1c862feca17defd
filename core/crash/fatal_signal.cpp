/*
 * Writes a crash report from inside a signal handler, using static buffers filled beforehand.
 * install_fatal_signal_report splits the JSON into head, middle and tail around the parts known
 * only at the crash: the stack addresses, the signal's text and the time. On a signal,
 * write_report joins these in output, writes a temporary file and renames it; the handler then
 * raises the signal again with its default action. crash_stored_flag decides whether a report is
 * written at all, and the other crash path uses it too.
 */
#include "core/crash/fatal_signal.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "core/files/atomic_writer.h"

namespace lumvik {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr int kMaxSignalFrames = 64;
constexpr std::size_t kTextLimit = 4096;

// Prepared once at installation; read-only afterwards.
char report_path[4096];
// The extra bytes leave room for a temporary name longer than the report's own.
char temporary_path[4096 + 8];
char head[kTextLimit];    // {"contexts":...,"event_id":"...","exception":{"values":[{...,"stacktrace":{"frames":[
char middle[kTextLimit];  // ]},"type":"panic","value":"
char tail[kTextLimit];    // "}]},"level":"fatal",...,"timestamp":"
// A frame takes at most 42 bytes: 22 for the comma and key, 18 for a 64-bit address with its 0x,
// and 2 to close. The 48 reserved cover that, and the last 256 are for the signal text and time.
char output[kTextLimit * 3 + kMaxSignalFrames * 48 + 256];
char alternate_stack[64 * 1024];

// Async-signal-safe text building into `output`.
struct Writer {
  std::size_t used = 0;
  void text(const char* piece) {
    const std::size_t length = ::strlen(piece);
    // A piece that does not fit is dropped whole, never cut.
    if (used + length >= sizeof output) return;
    ::memcpy(output + used, piece, length);
    used += length;
  }
  // Digits come out lowest first and are copied back in reverse; width pads with zeros, so 5 with
  // width 2 is stored as '5', '0' and written as "05".
  void number(unsigned long long value, int width = 1) {
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 || count < width);
    while (count > 0 && used + 1 < sizeof output) output[used++] = digits[--count];
  }
  void hex(unsigned long long value) {
    text("0x");
    char digits[20];
    int count = 0;
    do {
      digits[count++] = "0123456789abcdef"[value & 0xF];
      value >>= 4;
    } while (value != 0);
    while (count > 0 && used + 1 < sizeof output) output[used++] = digits[--count];
  }
};

// Returns string literals, so naming the signal needs no allocation.
const char* signal_text(int signal_number) {
  switch (signal_number) {
    case SIGSEGV: return "fatal signal SIGSEGV (invalid memory access)";
    case SIGBUS: return "fatal signal SIGBUS (bus error)";
    case SIGFPE: return "fatal signal SIGFPE (arithmetic error)";
    case SIGILL: return "fatal signal SIGILL (illegal instruction)";
    case SIGTRAP: return "fatal signal SIGTRAP (trap)";
    case SIGABRT: return "fatal signal SIGABRT (abort)";
  }
  return "fatal signal";
}

// RFC 3339 in UTC from the real-time clock, by arithmetic alone.
void write_timestamp(Writer& writer) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long seconds = now.tv_sec;
  long long days = seconds / 86400;
  long long second_of_day = seconds % 86400;
  // Division truncates toward zero, so times before 1970 need a step back: -1 second becomes day
  // -1, second 86399.
  if (second_of_day < 0) {
    second_of_day += 86400;
    days -= 1;
  }
  // Civil date from days since 1970-01-01.
  days += 719468;
  // Years are counted from 1 March here, which puts the leap day last. The 719468 added above is
  // the days from 0000-03-01 to 1970-01-01, and an era is 400 years, or 146097 days. For
  // 2024-05-01, day 19844 becomes 739312, which is era 5, day 8827.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long day_of_era = days - era * 146097;
  const long long year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Month 0 is March. In the same example the year of the era is 24 and the day of the year 61,
  // which gives month index 2, day 1, month 5.
  const long long month_index = (5 * day_of_year + 2) / 153;
  const long long day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const long long month = month_index < 10 ? month_index + 3 : month_index - 9;
  // January and February close the March-based year, so they belong to the next calendar year.
  const long long year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  writer.number(static_cast<unsigned long long>(year), 4);
  writer.text("-");
  writer.number(static_cast<unsigned long long>(month), 2);
  writer.text("-");
  writer.number(static_cast<unsigned long long>(day), 2);
  writer.text("T");
  writer.number(static_cast<unsigned long long>(second_of_day / 3600), 2);
  writer.text(":");
  writer.number(static_cast<unsigned long long>(second_of_day / 60 % 60), 2);
  writer.text(":");
  writer.number(static_cast<unsigned long long>(second_of_day % 60), 2);
  writer.text("Z");
}

void write_report(int signal_number) {
  Writer writer;
  writer.text(head);
  void* addresses[kMaxSignalFrames];
  const int count = ::backtrace(addresses, kMaxSignalFrames);
  bool first = true;
  for (int i = count - 1; i >= 0; --i) {  // outermost call first
    writer.text(first ? "{\"instruction_addr\":\"" : ",{\"instruction_addr\":\"");
    writer.hex(reinterpret_cast<unsigned long long>(addresses[i]));
    writer.text("\"}");
    first = false;
  }
  writer.text(middle);
  writer.text(signal_text(signal_number));
  writer.text(tail);
  write_timestamp(writer);
  writer.text("\"}");

  const int fd = ::open(temporary_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  bool complete = true;
  // write may take only part of the buffer, so the loop carries on from where it stopped.
  while (done < writer.used) {
    const ssize_t written = ::write(fd, output + done, writer.used - done);
    if (written <= 0) {
      complete = false;
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  ::close(fd);
  if (complete) ::rename(temporary_path, report_path);
}

void on_fatal_signal(int signal_number) {
  // The exchange lets one caller through; a second crash, even one during write_report, goes
  // straight to the default action.
  if (!crash_stored_flag().exchange(true)) write_report(signal_number);
  // The default action now: the process ends as the signal means it to.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  // A signal is blocked while its own handler runs, so without this the raise would stay pending
  // until the handler returned.
  sigset_t unblock;
  ::sigemptyset(&unblock);
  ::sigaddset(&unblock, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal_number);
}

bool copy_into(char* target, std::size_t size, const std::string& text) {
  // The extra byte is the terminator. Text that does not fit is refused, because a shortened path
  // or JSON fragment would be wrong.
  if (text.size() + 1 > size) return false;
  ::memcpy(target, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

std::atomic<bool>& crash_stored_flag() {
  static std::atomic<bool> stored{false};
  return stored;
}

// contexts_json and release are spliced in as finished JSON, so release must bring its own quotes;
// event_id is given without them.
void install_fatal_signal_report(const std::filesystem::path& path, const std::string& contexts_json,
                                 const std::string& event_id, const std::string& release) {
  if (path.empty()) return;
  const std::string head_text = "{\"contexts\":" + contexts_json + ",\"event_id\":\"" + event_id +
                                "\",\"exception\":{\"values\":[{\"mechanism\":{\"handled\":false,\"type\":\"panic\"},"
                                "\"stacktrace\":{\"frames\":[";
  const std::string middle_text = "]},\"type\":\"panic\",\"value\":\"";
  const std::string tail_text = "\"}]},\"level\":\"fatal\",\"platform\":\"native\",\"release\":" + release +
                                ",\"tags\":{\"kind\":\"crash\"},\"timestamp\":\"";
  // The buffers are filled before a handler can read them, and if one text does not fit, no
  // handler is installed.
  if (!copy_into(report_path, sizeof report_path, path.string()) ||
      !copy_into(temporary_path, sizeof temporary_path, json_tmp_path(path).string()) ||
      !copy_into(head, sizeof head, head_text) || !copy_into(middle, sizeof middle, middle_text) ||
      !copy_into(tail, sizeof tail, tail_text)) {
    return;
  }
  // backtrace loads its unwinder on first use: do that now, not inside a handler.
  void* warm_up[2];
  (void)::backtrace(warm_up, 2);

  // A stack overflow leaves no room on the normal stack for a handler, so SA_ONSTACK below makes
  // it run on this one.
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  ::sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_handler = on_fatal_signal;
  action.sa_flags = SA_ONSTACK;
  ::sigemptyset(&action.sa_mask);
  for (int signal_number : kSignals) ::sigaction(signal_number, &action, nullptr);
}

void disarm_fatal_signal_report() {
  // Set before the handlers are removed, so a signal arriving in between writes nothing.
  crash_stored_flag().store(true);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigemptyset(&default_action.sa_mask);
  for (int signal_number : kSignals) ::sigaction(signal_number, &default_action, nullptr);
}

// Called before a terminate is captured, so the closing abort does not enter on_fatal_signal.
void release_abort_signal() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigemptyset(&default_action.sa_mask);
  ::sigaction(SIGABRT, &default_action, nullptr);
}

}  // namespace lumvik
