#pragma once
// Whether music can be recorded and played here: a PulseAudio server answers. Asked once,
// off the GTK main thread, with a time-out; a server is never started for the question.

#include <chrono>

namespace lumvik {

bool music_server_answers(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

}  // namespace lumvik
