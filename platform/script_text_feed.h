#pragma once
// The text of a long script string, taken out of the script engine a piece at a time on the
// main loop and handed to a reader elsewhere through a pipe: no turn of the loop converts
// more than one piece, and the text is never copied whole.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <memory>

#include "core/base/text_pipe.h"

namespace lumvik {

// The length of a script string in UTF-16 units, asked of the engine without copying the
// text out; its UTF-8 form takes at least that many bytes.
double script_text_units(JSCValue* text);

// Starts feeding `text` (a script string) into `pipe` from the main loop, a piece per turn
// while the pipe has room; finishes it at the end, or as too long once more than
// `max_bytes` of UTF-8 would have gone in; stops when the reader stops. Main thread.
void feed_script_text(JSCValue* text, std::shared_ptr<TextPipe> pipe, std::uint64_t max_bytes);

}  // namespace lumvik
