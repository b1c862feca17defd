#pragma once
// A fresh folder for one test, removed with everything in it, and small file helpers.

#include <filesystem>
#include <string>

#include "core/files/tests/temp_folder.h"

namespace lumvik::stores_test {

using ScratchFolder = lumvik::testing::TempFolder;

inline void put_file(const std::filesystem::path& path, const std::string& bytes) { lumvik::testing::write_text(path, bytes); }

inline std::string file_text(const std::filesystem::path& path) { return lumvik::testing::read_text(path); }

}  // namespace lumvik::stores_test
