#include "app/native/handlers/send_error_reply.h"

namespace lumvik {

CommandError send_error_to_command_error(SendError error) {
  return CommandError{std::string(error.code()), error.message()};
}

}  // namespace lumvik
