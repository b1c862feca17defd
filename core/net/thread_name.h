#pragma once
// Names the calling thread; Linux keeps 15 characters, so longer names are cut.
// A name that cannot be set is never a failure.

#include <string>
#include <string_view>

namespace lumvik {

inline constexpr std::size_t kMaxThreadName = 15;

std::string thread_name_for_system(std::string_view name);  // the name cut to 15 bytes
void set_current_thread_name(std::string_view name);

}  // namespace lumvik
