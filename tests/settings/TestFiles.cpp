// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace wt::test {

// Binary mode keeps every byte, including CR and 0x1A, unchanged. An empty file gives an empty
// vector; a file that can't be opened throws.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is checked after writing, so a failed open or a failed write both throw.
void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path Lh5FixtureDir() { return std::filesystem::path(WT_FIXTURES_DIR) / "lh5"; }

// Only names ending in .in count, and only their stems are kept. The sort makes the order fixed,
// as directory_iterator gives no order.
std::vector<std::string> Lh5FixtureNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Lh5FixtureDir())) {
        if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so pattern holds the
// created folder's name afterward.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wt-settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

// The error_code overload keeps the destructor from throwing when removal fails.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace wt::test
