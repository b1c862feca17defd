#pragma once
// Test doubles of the shell: a responder that records its one answer and a shell port that
// records events and knows the byte channels the test opened.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/native/shell/shell_port.h"

namespace lumvik::testing {

struct Answer {
  bool resolved = false;
  std::string json;  // the value or the error, as JSON text
};

class RecordingResponder final : public Responder {
 public:
  void resolve(std::string json_value) override { set({true, std::move(json_value)}); }
  void reject(std::string json_error) override { set({false, std::move(json_error)}); }

  // Waits for the answer (task commands answer from another thread).
  Answer wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !answers_.empty(); });
    return answers_.front();
  }
  std::size_t count() {
    std::lock_guard lock(mutex_);
    return answers_.size();
  }

 private:
  void set(Answer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
    done_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<Answer> answers_;
};

class RecordingChannel final : public ByteChannel {
 public:
  bool send(std::span<const std::uint8_t> bytes) override {
    std::lock_guard lock(mutex_);
    messages.emplace_back(bytes.begin(), bytes.end());
    return open;
  }
  std::mutex mutex_;
  std::vector<std::vector<std::uint8_t>> messages;
  bool open = true;
};

struct Event {
  std::string window;  // empty for emit_all
  std::string name;
  std::string payload;
};

class FakeShell final : public ShellPort {
 public:
  void emit_all(std::string_view event, std::string payload_json) override {
    std::lock_guard lock(mutex_);
    events_.push_back({"", std::string(event), std::move(payload_json)});
  }
  void emit_to(std::string_view window, std::string_view event, std::string payload_json) override {
    std::lock_guard lock(mutex_);
    events_.push_back({std::string(window), std::string(event), std::move(payload_json)});
  }
  std::shared_ptr<ByteChannel> channel(std::string_view window, std::uint64_t channel_id) override {
    std::lock_guard lock(mutex_);
    const auto found = channels_.find({std::string(window), channel_id});
    return found == channels_.end() ? nullptr : found->second;
  }

  std::shared_ptr<RecordingChannel> open_channel(std::string window, std::uint64_t id) {
    auto channel = std::make_shared<RecordingChannel>();
    std::lock_guard lock(mutex_);
    channels_[{std::move(window), id}] = channel;
    return channel;
  }
  std::vector<Event> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // Window requests are recorded as events of their own name ("show_main_window",
  // "open_or_raise" with the label as payload); a refusal text fails open_or_raise.
  void show_main_window() override {
    std::lock_guard lock(mutex_);
    events_.push_back({"", "show_main_window", ""});
  }
  Result<void> open_or_raise(const WindowSpec& spec) override {
    std::lock_guard lock(mutex_);
    events_.push_back({"", "open_or_raise", spec.label});
    if (!refusal.empty()) return fail(refusal);
    return {};
  }
  std::string refusal;

 private:
  std::mutex mutex_;
  std::vector<Event> events_;
  std::map<std::pair<std::string, std::uint64_t>, std::shared_ptr<RecordingChannel>> channels_;
};

// Sends one request and returns its answer (waiting for a task's).
inline Answer call(auto& dispatcher, std::string command, nlohmann::json args, std::string window = "main") {
  auto responder = std::make_shared<RecordingResponder>();
  dispatcher.dispatch(CommandRequest{std::move(window), std::move(command), std::move(args), responder});
  return responder->wait();
}

}  // namespace lumvik::testing
