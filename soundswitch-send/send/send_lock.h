#pragma once
// The one lock that serialises every send and undo of the process, held for a send's whole
// run. A holder that failed leaves it free (it is released as its holder unwinds), so a
// failed send never blocks the next.

#include <mutex>

namespace lumvik {

std::unique_lock<std::mutex> take_send_lock();

}  // namespace lumvik
