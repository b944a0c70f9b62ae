// SPDX-License-Identifier: GPL-3.0-or-later
#include "AudioFileChecks.h"

#include <array>
#include <cstdio>
#include <cctype>
#include <cstdlib>

namespace wt::test {

namespace {

// Shell single-quoting: each ' becomes '\'' so any path passes as one argument.
std::string Quoted(const std::string& path) {
    std::string out = "'";
    for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Asks the shell's command -v whether the program can be found; exit status 0 means yes.
bool Installed(const char* program) {
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs the command through the shell and collects its standard output; the exit status is ignored.
// When popen fails, a message comes back in place of the output, so callers see it as a complaint.
std::string Run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "cannot run " + command;
    std::array<char, 4096> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    ::pclose(pipe);
    return output;
}

}  // namespace

std::optional<std::string> Mp3valProblems(const std::string& path) {
    if (!Installed("mp3val")) return std::nullopt;
    std::string problems;
    std::string output = Run("mp3val " + Quoted(path) + " 2>&1");
    // Splits the output into lines and keeps those starting with WARNING or ERROR, except the note
    // about missing tags. An empty result means no complaints.
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        if ((line.rfind("WARNING", 0) == 0 || line.rfind("ERROR", 0) == 0) &&
            line.find("No supported tags") == std::string::npos)
            problems += line + "\n";
        start = end + 1;
    }
    return problems;
}

std::optional<std::string> FfmpegDecodeErrors(const std::string& path) {
    if (!Installed("ffmpeg")) return std::nullopt;
    // Decodes the whole file to the null muxer. Errors go to standard error, which is redirected
    // into the pipe, so empty output means ffmpeg reported nothing.
    return Run("ffmpeg -nostdin -hide_banner -v error -i " + Quoted(path) + " -f null - 2>&1");
}

std::optional<std::map<std::string, std::string>> ProbedTags(const std::string& path) {
    if (!Installed("ffprobe")) return std::nullopt;
    const std::string output = Run("ffprobe -v error -select_streams a:0 -show_entries format_tags:stream_tags "
                                   "-of default=noprint_wrappers=1 " + Quoted(path) + " 2>&1");
    std::map<std::string, std::string> tags;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = line.find('=');
        // ffprobe prints key=value lines, and tags carry the prefix "TAG:"; lines without that
        // prefix or without "=" are skipped.
        if (line.rfind("TAG:", 0) != 0 || equals == std::string::npos) continue;
        std::string key = line.substr(4, equals - 4);
        // Lower-casing makes "TITLE" and "title" the same key. When a key appears twice, the later
        // line's value wins.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        tags[key] = line.substr(equals + 1);
    }
    return tags;
}

std::string AfterId3v2(const std::string& bytes) {
    if (bytes.size() < 10 || bytes.compare(0, 3, "ID3") != 0) return bytes;
    std::size_t size = 0;
    // The ID3v2 size is stored in bytes 6 to 9, 7 bits each; e.g. 00 00 02 01 gives 2 × 128 + 1 =
    // 257, plus the 10-byte header makes 267.
    for (int i = 6; i < 10; ++i) size = (size << 7) | (static_cast<unsigned char>(bytes[i]) & 0x7F);
    size += 10;
    // Flag bit 0x10 in byte 5 announces a 10-byte footer after the tag.
    if (static_cast<unsigned char>(bytes[5]) & 0x10) size += 10;  // a footer
    // A size past the end of the data leaves nothing after the tag.
    return size <= bytes.size() ? bytes.substr(size) : std::string();
}

std::string OggAudioPages(const std::string& bytes) {
    std::size_t at = 0;
    // Header pages have granule 0, so the first page with any nonzero granule byte is taken as the
    // first audio page. Stopping at bytes that are not "OggS", or at the end, returns empty.
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        bool granule = false;
        for (int i = 6; i < 14; ++i) granule |= bytes[at + i] != 0;
        if (granule) return bytes.substr(at);
        const std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        std::size_t size = 27 + segments;
        // Stops reading the lacing table at the end of the data.
        for (std::size_t i = 0; i < segments && at + 27 + i < bytes.size(); ++i)
            size += static_cast<unsigned char>(bytes[at + 27 + i]);
        at += size;
    }
    return {};
}

}  // namespace wt::test
