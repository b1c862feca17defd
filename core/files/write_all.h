#pragma once
// Writing a whole buffer to an open file descriptor: a write may take fewer bytes than it
// was given, or be interrupted by a signal before it takes any.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/base/error.h"

namespace lumvik {

// Every byte, in order, through short and interrupted writes. Fails with the system's
// error text; a write that takes nothing without an error fails as an I/O error.
Result<void> write_all(int fd, std::span<const std::uint8_t> bytes);
Result<void> write_all(int fd, std::string_view text);

// Opens a new, empty file for writing under `path`, removing first whatever name was there:
// a link or a second name of another file is replaced, never written through. Returns the
// descriptor (close-on-exec), or -1 with errno set.
int open_fresh_file(const char* path);

}  // namespace lumvik
