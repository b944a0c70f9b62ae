// SPDX-License-Identifier: GPL-3.0-or-later
// Every command-line tool's --help: on stdout, exit status 0, and naming every mode and every
// flag the tool's own sources accept, so that a flag added later cannot be left out of it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "SourceScan.h"

namespace wt {
namespace {

struct Output {
    int status = -1;
    std::string out;
};

// The command's stdout; its stderr goes to a file so that the test sees which stream was used.
Output RunCapturingStdout(const std::string& command) {
    Output run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Every string literal of the tool's sources that is a long flag ("--name").
std::set<std::string> FlagsInSources(const std::string& folder) {
    std::set<std::string> flags;
    const std::regex flag("\"(--[a-z][a-z-]*)\"");
    test::ForEachSourceFile({folder}, [&](const std::string&, const std::string& code) {
        for (std::sregex_iterator it(code.begin(), code.end(), flag), end; it != end; ++it) flags.insert((*it)[1]);
    });
    return flags;
}

TEST(ToolHelp, ListsEveryModeAndFlagOnStdoutAndSucceeds) {
    struct Tool {
        const char* path;
        std::string sources;
        std::set<std::string> modes;  // the words that choose what the tool does
    };
    const std::string tools = WAVETRAP_SOURCE_DIR "/tools/";
    const Tool cases[] = {
        {WAVETRAP_RIP_TOOL, tools + "wavetrap-rip", {"URL", "--wish", "--schedule"}},
        {WAVETRAP_CATALOGUE_TOOL, tools + "wavetrap-catalogue", {"export", "import", "genres", "publish"}},
        {WAVETRAP_SETTINGS_TOOL, tools + "wavetrap-settings", {"list", "get", "set-text", "set-int", "set-bool", "delete"}},
    };
    for (const Tool& tool : cases) {
        SCOPED_TRACE(tool.path);
        const std::set<std::string> flags = FlagsInSources(tool.sources);
        EXPECT_TRUE(flags.count("--help"));
        for (const char* help : {"--help", "-h"}) {
            const std::string stderrFile = ::testing::TempDir() + "tool-help-stderr";
            const Output run = RunCapturingStdout(std::string("'") + tool.path + "' " + help + " 2>'" + stderrFile + "'");
            EXPECT_EQ(run.status, 0) << help;
            EXPECT_EQ(std::filesystem::file_size(stderrFile), 0u) << help;
            for (const std::string& word : flags) EXPECT_NE(run.out.find(word), std::string::npos) << word << "\n" << run.out;
            for (const std::string& word : tool.modes) EXPECT_NE(run.out.find(word), std::string::npos) << word << "\n" << run.out;
        }
    }
}

}  // namespace
}  // namespace wt
