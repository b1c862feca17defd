#include "core/crash/process_end.h"

#include <unistd.h>

#include <cstdio>

#include "core/crash/fatal_signal.h"
#include "core/https/exchange_gate.h"

namespace lumvik {

int end_process(int status, std::chrono::milliseconds bound) {
  if (close_https_exchanges(bound)) return status;
  // Files the program keeps are written through their own flushed writers before this
  // point; what is left to lose is buffered output.
  disarm_fatal_signal_report();
  std::fflush(nullptr);
  ::_exit(status);
}

}  // namespace lumvik
