#pragma once
// What the program asks of the windowing shell, with no GTK or WebKit in sight:
// the commands, the pump and the status tick talk to the pages only through this.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/dmx/byte_channel.h"

namespace lumvik {

// Where one command's outcome goes: exactly one call, from any thread.
class Responder {
 public:
  virtual ~Responder() = default;
  virtual void resolve(std::string json_value) = 0;  // the value as JSON text ("null" for none)
  virtual void reject(std::string json_error) = 0;   // a JSON string, or an error object
};

// One request of a page: the calling window's label ("main", "mini", "settings"),
// the command name and its arguments as the page sent them.
struct CommandRequest {
  std::string window;
  std::string command;
  nlohmann::json args;
  std::shared_ptr<Responder> responder;
};

class ShellPort {
 public:
  virtual ~ShellPort() = default;
  // Events: best effort, callable from any thread.
  virtual void emit_all(std::string_view event, std::string payload_json) = 0;
  virtual void emit_to(std::string_view window, std::string_view event, std::string payload_json) = 0;
  // The byte channel a page made (its id travels in the command's arguments).
  virtual std::shared_ptr<ByteChannel> channel(std::string_view window, std::uint64_t channel_id) = 0;
};

}  // namespace lumvik
