#pragma once
// Errors as values: every fallible function returns Result<T>; no exception crosses a module.

#include <cstring>
#include <expected>
#include <string>
#include <utility>

namespace lumvik {

struct Error {
  std::string message;

  // "outer: inner", the way every layer adds what it was doing.
  [[nodiscard]] Error wrapped(std::string_view outer) const {
    return Error{std::string(outer) + ": " + message};
  }
};

template <typename T = void>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) {
  return std::unexpected<Error>(Error{std::move(message)});
}

// A failed system call, in the system's own words for its errno value.
inline std::unexpected<Error> fail_system(int code) { return fail(std::strerror(code)); }

}  // namespace lumvik

// LUMVIK_TRY(var, expr): evaluates expr (a Result<T>), returns its error early,
// else binds the value to var.
#define LUMVIK_TRY(var, expr)                                  \
  auto var##_result_ = (expr);                                 \
  if (!var##_result_) return std::unexpected(var##_result_.error()); \
  auto var = std::move(*var##_result_)

// LUMVIK_TRY_VOID(expr): the same for Result<void>.
#define LUMVIK_TRY_VOID(expr)                                  \
  do {                                                         \
    auto lumvik_try_result_ = (expr);                          \
    if (!lumvik_try_result_) return std::unexpected(lumvik_try_result_.error()); \
  } while (0)
