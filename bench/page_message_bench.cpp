// Page message benchmark: requests of 10, 60 and 80 MB made of tiny values ({}, [], 0, ""),
// each held as a script string as the web view hands it over, through the program's own
// path: the length asked of the engine, the text fed in pieces from the main loop to the
// request thread, read there within its bounds. For each: the peak memory above what the
// process held before (the script string included in that), the longest stop of the main
// loop (a 5 ms ticker on it; the status event rides the same loop), and the time to the
// answer. Yardstick, measured in the same run: one whole copy of the same text out of the
// engine on the main loop, the first step of reading it there at once.
// Goals: at most 100 MB above rest, no stop of the main loop over 200 ms.
//   page_message_bench [sizes in MB, default "10 60 80"]

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/native/shell/page_interface.h"
#include "app/native/shell/page_message.h"
#include "core/tasks/task_pool.h"
#include "platform/g_callbacks.h"
#include "platform/script_text_feed.h"

using namespace lumvik;
using Clock = std::chrono::steady_clock;

namespace {

long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::atol(line.c_str() + std::string_view(field).size());
  }
  return 0;
}

void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// A save_show request of `bytes` made of one tiny value over and over, as one flat script string.
JSCValue* make_request(JSCContext* jsc, const std::string& value, std::size_t bytes) {
  JSCValue* make = jsc_context_evaluate(jsc, R"((function (value, count) {
    const text = '{"cmd":"save_show","args":{"id":"a","show":[' + (value + ',').repeat(count) + value + ']}}';
    text.indexOf('\u0001');  // flat, as a string that came over the wire is
    return text;
  }))", -1);
  const double count = static_cast<double>(bytes / (value.size() + 1));
  JSCValue* text =
      jsc_value_function_call(make, G_TYPE_STRING, value.c_str(), G_TYPE_DOUBLE, count, G_TYPE_NONE);
  g_object_unref(make);
  return text;
}

struct Outcome {
  std::string answer;
  double answer_ms = 0;
  double longest_stop_ms = 0;
  long peak_above_rest_kib = 0;
};

// The request through the program's path, the main loop turning while it is read.
Outcome run_request(GMainLoop* loop, SerialWorker& requests, JSCValue* text) {
  Outcome outcome;
  malloc_trim(0);  // what earlier requests freed goes back, so the rest is what is held now
  const long rest = status_kib("VmRSS:");
  reset_peak();
  struct Ticks {
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
  } ticks;
  const guint ticker = g_timeout_add(
      5,
      [](gpointer data) -> gboolean {
        auto* t = static_cast<Ticks*>(data);
        const auto now = Clock::now();
        t->longest = std::max(t->longest, now - t->last);
        t->last = now;
        return G_SOURCE_CONTINUE;
      },
      &ticks);

  const auto started = Clock::now();
  if (script_text_units(text) > static_cast<double>(kMaxRequestBytes)) {
    outcome.answer = "malformed request: too long";
  } else {
    auto pipe = std::make_shared<TextPipe>();
    feed_script_text(text, pipe, kMaxRequestBytes);
    requests.post([pipe, loop, &outcome] {
      auto read = read_page_message(*pipe);
      std::string answer = read ? "read: " + read->command : read.error();
      post_to_main_loop([loop, &outcome, answer = std::move(answer)] {
        outcome.answer = answer;
        g_main_loop_quit(loop);
      });
    });
    g_main_loop_run(loop);
  }
  outcome.answer_ms = ms(Clock::now() - started);
  // The ticker's last stretch counts too, then it goes.
  g_main_context_iteration(nullptr, FALSE);
  g_source_remove(ticker);
  outcome.longest_stop_ms = std::max(0.0, ms(ticks.longest) - 5.0);
  outcome.peak_above_rest_kib = status_kib("VmHWM:") - rest;
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> sizes_mb;
  for (int i = 1; i < argc; ++i) sizes_mb.push_back(static_cast<std::size_t>(std::atol(argv[i])));
  if (sizes_mb.empty()) sizes_mb = {10, 60, 80};

  JSCContext* jsc = jsc_context_new();
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  SerialWorker requests("bench requests");
  std::printf("load average %s (a shared machine)\n", load_average().c_str());
  std::printf("%-6s %6s %14s %16s %11s %16s   %s\n", "value", "MB", "peak over rest", "main loop stop", "answer",
              "yardstick copy", "answer text");
  for (const std::string value : {"{}", "[]", "0", "\"\""}) {
    for (const std::size_t mb : sizes_mb) {
      JSCValue* text = make_request(jsc, value, mb * 1'000'000);
      const Outcome outcome = run_request(loop, requests, text);
      // The yardstick: the whole text copied out of the engine at once.
      const auto copy_started = Clock::now();
      char* copy = jsc_value_to_string(text);
      const double copy_ms = ms(Clock::now() - copy_started);
      g_free(copy);
      g_object_unref(text);
      std::printf("%-6s %6zu %11.1f MB %13.1f ms %8.0f ms %13.1f ms   %s\n", value.c_str(), mb,
                  outcome.peak_above_rest_kib / 1024.0, outcome.longest_stop_ms, outcome.answer_ms, copy_ms,
                  outcome.answer.c_str());
    }
  }
  std::printf("goals: peak over rest at most 100 MB, main loop stop at most 200 ms (load average %s)\n",
              load_average().c_str());
  g_main_loop_unref(loop);
  g_object_unref(jsc);
  return 0;
}
