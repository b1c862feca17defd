/*
 * Cuts a name to the length Linux accepts and gives it to the calling thread.
 */
#include "core/net/thread_name.h"

#include <pthread.h>

namespace lumvik {

std::string thread_name_for_system(std::string_view name) {
  return std::string(name.substr(0, kMaxThreadName));
}

void set_current_thread_name(std::string_view name) {
  // pthread_setname_np refuses longer names with ERANGE instead of cutting them.
  const std::string cut = thread_name_for_system(name);
  (void)pthread_setname_np(pthread_self(), cut.c_str());
}

}  // namespace lumvik
