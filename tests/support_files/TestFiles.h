// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test's own look at a file: its whole content read or written with the standard library,
// past the program's file system seam, so that a fault in the seam cannot hide itself.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace wt::test {

// The whole content of a file ("" when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace wt::test
