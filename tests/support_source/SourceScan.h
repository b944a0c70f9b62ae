// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the program's own sources in tests that check a rule over all of them: the code of
// a file with its comments blanked out (string and character literals kept whole, line breaks
// kept so that positions keep their line numbers), and every C++ file below some folders.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

namespace wt::test {

inline std::string CodeOf(const std::string& source) {
    std::string code;
    std::size_t i = 0;
    auto skipQuoted = [&](char quote) {
        std::size_t j = i + 1;
        while (j < source.size() && source[j] != quote) j += source[j] == '\\' ? 2 : 1;
        code.append(source, i, j + 1 - i);
        i = j + 1;
    };
    while (i < source.size()) {
        if (source.compare(i, 2, "//") == 0) {
            while (i < source.size() && source[i] != '\n') code += ' ', ++i;
        } else if (source.compare(i, 2, "/*") == 0) {
            const std::size_t end = std::min(source.find("*/", i + 2), source.size() - 2) + 2;
            for (; i < end; ++i) code += source[i] == '\n' ? '\n' : ' ';
        } else if (source[i] == '"' || source[i] == '\'') {
            skipQuoted(source[i]);
        } else {
            code += source[i++];
        }
    }
    return code;
}

// The line number (from 1) of a position in a text.
inline long LineAt(const std::string& text, std::size_t position) {
    return std::count(text.begin(), text.begin() + static_cast<long>(position), '\n') + 1;
}

// Calls visit(path, code) for every .cpp and .h file below each folder; returns how many.
inline int ForEachSourceFile(std::initializer_list<std::string> folders,
                             const std::function<void(const std::string& path, const std::string& code)>& visit) {
    int files = 0;
    for (const std::string& folder : folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream content;
            content << in.rdbuf();
            visit(entry.path().string(), CodeOf(content.str()));
            ++files;
        }
    }
    return files;
}

}  // namespace wt::test
