// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/wavetrap-rip/HistoryMode.h"

#include "TerminalText.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "texts/UserTexts.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace wt::rip {

namespace {
// Adds the file name straight onto the data folder. OpenUserHistory takes the folder back as
// everything up to the last '/'.
std::string HistoryPath() {
    return ResolveProgramFolders(ExecutableFolder(), FolderEnvironment::FromProcess()).data + kHistoryFileName;
}

// If localtime_r fails, text stays empty and an empty string is returned. The 19-character stamp
// fits in 32 bytes.
std::string LocalTime(std::int64_t unixTime) {
    const std::time_t when = static_cast<std::time_t>(unixTime);
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&when, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
}  // namespace

bool WantsHistory(int argc, char** argv) { return argc >= 2 && std::string(argv[1]) == "--history"; }

// Returns 2 for a usage error: more than one argument, or a count that is not a whole number from
// 1 to 1000000. An empty argument parses as 0 and is refused. The cap also keeps the later cast to
// int in range.
int PrintHistory(int argc, char** argv) {
    long count = 20;
    if (argc > 3) return 2;
    if (argc == 3) {
        char* end = nullptr;
        count = std::strtol(argv[2], &end, 10);
        if (!end || *end || count < 1 || count > 1000000) return 2;
    }
    try {
        // Before the first rip there is no history: reading it creates nothing.
        const std::string path = HistoryPath();
        std::vector<Recording> rows;
        // Only an existing plain file is opened, so asking for the history before any rip creates
        // nothing and prints the no-recordings line.
        if (IsPlainFile(RealFileSystem(), path)) {
            std::string setAside;
            auto db = OpenHistory(path, &setAside);
            // Setting-aside notes go to stderr, so stdout carries only history rows.
            if (!setAside.empty()) std::fprintf(stderr, "%s\n", ForTerminal(texts::HistorySetAside(setAside)).c_str());
            rows = db->Latest(static_cast<int>(count));
        }
        if (rows.empty()) std::printf("%s\n", ForTerminal(texts::kNoRecordingsYet).c_str());
        // started, kind, outcome, seconds, bytes, station, artist - title, path (reason)
        for (const Recording& row : rows) {
            std::string song = row.artist.empty() ? row.title : row.artist + " - " + row.title;
            // Row fields are separated by tabs. Station, song and path go through ForTerminal. The
            // temporary reason string lives until printf returns, so its c_str stays valid.
            std::printf("%s\t%s\t%s\t%.0f s\t%lld\t%s\t%s\t%s%s\n", LocalTime(row.started).c_str(), row.kind.c_str(),
                        row.outcome.c_str(), row.seconds, static_cast<long long>(row.bytes),
                        ForTerminal(row.station).c_str(), ForTerminal(song).c_str(), ForTerminal(row.path).c_str(),
                        row.reason.empty() ? "" : (" (" + row.reason + ")").c_str());
        }
    } catch (const std::exception& error) {
        // Any failure to open or read the history gives exit status 1, after one line on stderr.
        std::fprintf(stderr, "%s\n", ForTerminal(texts::HistoryUnavailable(error.what())).c_str());
        return 1;
    }
    return 0;
}

// The folder is created before opening, because the first rip may come before any history exists.
// The writer keeps a reference to *opened.db, and db is declared before writer, so db is destroyed
// after the writer.
OpenedHistory OpenUserHistory() {
    OpenedHistory opened;
    try {
        const std::string path = HistoryPath();
        CreateUserFolder(path.substr(0, path.rfind('/') + 1));
        std::string setAside;
        opened.db = OpenHistory(path, &setAside);
        if (!setAside.empty()) std::fprintf(stderr, "%s\n", ForTerminal(texts::HistorySetAside(setAside)).c_str());
        // The callback reports write failures that happen later, during the rip, without stopping
        // it.
        opened.writer = std::make_unique<HistoryWriter>(*opened.db, [](const std::string& reason) {
            std::fprintf(stderr, "%s\n", ForTerminal(texts::HistoryUnavailable(reason)).c_str());
        });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", ForTerminal(texts::HistoryUnavailable(error.what())).c_str());
        // Clears both members, so a db opened before the writer failed is dropped too. The caller
        // then gets a null writer and rips without history.
        opened = {};
    }
    return opened;
}

}  // namespace wt::rip
