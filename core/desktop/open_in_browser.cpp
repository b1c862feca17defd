#include "core/desktop/open_in_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>

extern char** environ;

namespace lumvik {

Result<void> open_in_browser(std::string_view address, const char* program) {
  const std::string argument(address);
  const std::string name = "xdg-open";
  char* argv[] = {const_cast<char*>(name.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  pid_t child = 0;
  if (const int code = ::posix_spawn(&child, program, nullptr, nullptr, argv, environ); code != 0) {
    return fail(std::strerror(code));
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return fail(std::strerror(errno));
  }
  return {};
}

}  // namespace lumvik
