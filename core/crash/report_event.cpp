/*
 * Builds crash events as JSON and wraps one event as the text that goes over the wire. A crash
 * event takes its stack from the thread that calls the builder, so the builder has to run on the
 * failing thread. Contexts are not part of that first step: finishing adds them later and leaves
 * alone what the event already holds. The envelope comes last, because it records the size of the
 * final payload.
 */
#include "core/crash/report_event.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/base/system_info.h"
#include "core/base/uuid.h"

namespace lumvik {
namespace {

constexpr int kMaxFrames = 128;

std::string address_text(const void* address) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

// Finds the nearest exported symbol for an address. Without one the frame keeps only its address.
// A name that does not demangle, such as a plain C function, is returned as it stands.
std::optional<std::string> function_name(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || info.dli_sname == nullptr) return std::nullopt;
  int status = 0;
  // The demangler allocates its result with malloc, so the owner must release it with free and not
  // with delete.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                         &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(info.dli_sname);
}

nlohmann::json standard_context(std::string_view kind) {
  const SystemInfo& system = system_info();
  if (kind == "os") {
    return {{"type", "os"}, {"name", system.os_name}, {"version", system.os_version},
            {"kernel_version", system.kernel_release}};
  }
  if (kind == "device") return {{"type", "device"}, {"arch", system.arch}};
  return {{"type", "runtime"}, {"name", "g++"}, {"version", __VERSION__}};
}

}  // namespace

std::string new_event_id(const RandomSource& random) {
  const auto id = new_uuid_v4(random);
  return id ? uuid_simple_text(*id) : std::string(32, '0');
}

// Index 0 of the backtrace is this function, so the loop stops at 1 + skip. With 10 addresses and
// a skip of 1, indexes 9 down to 2 are kept: eight frames, without this function and its direct
// caller. A skip larger than the stack gives an empty array.
nlohmann::json native_stack_frames(int skip) {
  void* addresses[kMaxFrames];
  const int count = ::backtrace(addresses, kMaxFrames);
  nlohmann::json frames = nlohmann::json::array();
  // backtrace gives the innermost call first; Sentry wants the outermost first.
  for (int i = count - 1; i >= 1 + skip; --i) {
    nlohmann::json frame = {{"instruction_addr", address_text(addresses[i])}};
    if (auto name = function_name(addresses[i])) frame["function"] = std::move(*name);
    frames.push_back(std::move(frame));
  }
  return frames;
}

ReportEvent finish_report_event(ReportEvent event) {
  if (!event.is_object()) event = nlohmann::json::object();
  // Indexing creates a null member when the event has no contexts; the next line turns that, or
  // any other non-object, into an empty object.
  nlohmann::json& contexts = event["contexts"];
  if (!contexts.is_object()) contexts = nlohmann::json::object();
  for (const char* kind : {"device", "os", "runtime"}) {
    if (!contexts.contains(kind)) contexts[kind] = standard_context(kind);
  }
  const auto platform = event.find("platform");
  if (platform == event.end() || *platform == "other") event["platform"] = "native";
  return event;
}

ReportEvent build_crash_event(std::string_view message, WallTime now) {
  nlohmann::json exception = {
      {"type", "panic"},
      {"value", message.empty() ? std::string("a failure without a message") : std::string(message)},
      {"mechanism", {{"type", "panic"}, {"handled", false}}},
  };
  // The skip of 1 leaves this builder out, so the innermost frame is the code that reported the
  // crash.
  nlohmann::json frames = native_stack_frames(1);
  if (!frames.empty()) exception["stacktrace"] = {{"frames", std::move(frames)}};
  return {{"event_id", new_event_id()},
          {"level", "fatal"},
          {"platform", "native"},
          {"timestamp", rfc3339_utc(now)},
          {"exception", {{"values", nlohmann::json::array({std::move(exception)})}}},
          {"tags", {{"kind", "crash"}}}};
}

std::string sentry_envelope(const ReportEvent& event) {
  nlohmann::json header = nlohmann::json::object();
  if (const auto id = event.find("event_id"); id != event.end()) header["event_id"] = *id;
  // Text that is not valid UTF-8 would make dump throw, so bad bytes become replacement
  // characters. The payload is dumped once and reused, because the item header must give its exact
  // length in bytes.
  const std::string payload = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const nlohmann::json item = {{"type", "event"}, {"length", payload.size()}};
  return header.dump() + "\n" + item.dump() + "\n" + payload + "\n";
}

}  // namespace lumvik
