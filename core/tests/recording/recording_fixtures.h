/*
 * Reads and writes whole files in binary mode, so that what a test compares is exactly what is on
 * disk.
 */
#pragma once
// Small helpers for the recording tests: a temporary folder and raw file bytes.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/tests/temp_folder.h"

namespace lumvik::recording_testing {

using ScratchFolder = lumvik::testing::TempFolder;

// Stream buffer iterators keep whitespace bytes, which formatted reading would skip. A file that
// can't be opened gives an empty vector.
inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string read_text_file(const std::filesystem::path& path) { return lumvik::testing::read_text(path); }

// Replaces any earlier content; the stream closes on return, so the next reader sees every byte.
inline void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void write_text_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace lumvik::recording_testing
