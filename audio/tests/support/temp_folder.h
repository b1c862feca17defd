/*
 * Names each folder from the process id and a counter, so that test processes running together and
 * several objects in one process get different folders.
 */
#pragma once
// A fresh temporary folder per test, removed with everything in it.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace lumvik::testing {

class TempFolder {
 public:
  TempFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("lumvik-audio-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))) {
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error_code, remove_all reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int next_ = 0;
  std::filesystem::path path_;
};

}  // namespace lumvik::testing
