#pragma once
// The one answer a command request gets: a JSON success value or one of the four error forms
// (a text, CommandError {kind, message}, ShareError {code, message}, the relay error).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app/native/shell/shell_port.h"
#include "core/assistant/relay_error.h"    // the assistant relays' rejection
#include "core/gdtf_share/share_error.h"  // the GDTF Share commands' rejection

namespace lumvik {

// The SoundSwitch commands' rejection: `kind` is a short fixed name ("not-a-project").
struct CommandError {
  std::string kind;
  std::string message;
};


nlohmann::ordered_json serialize_command_error(CommandError error);
nlohmann::ordered_json serialize_share_error(ShareError error);
nlohmann::ordered_json serialize_relay_error(RelayError error);

// An error text longer than this is cut (with "…"): errors never carry a whole input back.
inline constexpr std::size_t kMaxErrorTextBytes = 4096;

// Holds a request's responder and answers it exactly once: later answers are dropped, and a
// Reply destroyed unanswered rejects with "command {} gave no reply" so a page never waits forever.
class Reply {
 public:
  Reply(std::shared_ptr<Responder> responder, std::string command);
  Reply(Reply&& other) noexcept;
  Reply& operator=(Reply&&) = delete;
  Reply(const Reply&) = delete;
  ~Reply();

  void resolve_null();
  // Writes the value as compact JSON; a value the writer refuses (bad UTF-8) rejects with its text.
  void resolve(const nlohmann::json& value);
  void resolve(const nlohmann::ordered_json& value);
  void resolve_json_text(std::string json_text);  // already written JSON (the status snapshot)
  void reject_text(std::string_view text);        // rejects with a JSON string of at most kMaxErrorTextBytes
  void reject(const nlohmann::ordered_json& error_value);
  void reject(CommandError error) { reject(serialize_command_error(std::move(error))); }

  bool answered() const { return responder_ == nullptr; }
  const std::string& command() const { return command_; }

 private:
  std::shared_ptr<Responder> take();
  template <typename Json>
  void resolve_value(const Json& value);

  std::shared_ptr<Responder> responder_;
  std::string command_;
};

// Compact JSON text of a JSON value as a reply carries it, or the writer's failure text.
std::string json_string_value(std::string_view text);

}  // namespace lumvik
