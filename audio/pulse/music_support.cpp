/*
 * Tests for a server by connecting to it, then drops the connection.
 */
#include "audio/pulse/music_support.h"

#include "audio/pulse/pulse_connection.h"

namespace lumvik {

bool music_server_answers(std::chrono::milliseconds timeout) {
  return PulseConnection::connect("lumvik", timeout).has_value();
}

}  // namespace lumvik
