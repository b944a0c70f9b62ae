// SPDX-License-Identifier: GPL-3.0-or-later
// wavetrap-rip [--seconds N] [song rule flags] --out DIR URL [URL ...]
// (and --history [N], see HistoryMode.h)
// Rips every URL at once, each into a folder of DIR named after the station (lines name a rip
// by its place on the command line), printing every status, song and progress notification
// as a line, and a "lost" line with the reason each time a connection is lost and tried
// again. Stops all rips after N seconds or on Ctrl-C. Exits with status 0 when every station
// delivered audio and no rip ended on a failure, 1 when some station never delivered audio or
// its rip ended on a failure (disk full, an unwritable folder, a refused stream; a "failed"
// line names it with its reason), 2 on a usage error.
#include "HistoryMode.h"
#include "RipUsage.h"
#include "ScheduleMode.h"
#include "SongRuleFlags.h"
#include "TerminalText.h"
#include "engine/NetRadio.h"
#include "tools/wavetrap-rip/WishMode.h"
#include "platform/Dispatcher.h"
#include "texts/UserTexts.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

// The statuses of a rip that works or was stopped; any other is a failure, and it stays the
// rip's outcome until the rip works again.
bool IsFailure(const std::string& status) {
    for (const char* fine : {wt::texts::kConnecting, wt::texts::kConnected, wt::texts::kRipping,
                             wt::texts::kReconnecting, wt::texts::kStopped})
        if (status == fine) return false;
    return true;
}

int Usage() {
    std::fputs(wt::rip::kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(wt::rip::kUsage, stdout);
        return 0;
    }
    if (wt::rip::IsWishMode(argc, argv)) return wt::rip::RunWishMode(argc, argv);
    if (wt::rip::WantsScheduleMode(argc, argv)) return wt::rip::RunScheduleMode(argc, argv);
    if (wt::rip::WantsHistory(argc, argv)) {
        const int status = wt::rip::PrintHistory(argc, argv);
        return status == 2 ? Usage() : status;
    }
    long seconds = -1;
    std::string out;
    std::vector<std::string> urls;
    wt::RipOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool bad = false;
        if (wt::rip::ReadSongRuleFlag(i, argc, argv, options.songs, &bad)) {
            if (bad) return Usage();
        } else if (arg == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            seconds = std::strtol(argv[++i], &end, 10);
            if (!end || *end || seconds < 0) return Usage();
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            urls.push_back(arg);
        }
    }
    if (out.empty() || urls.empty()) return Usage();
    if (out.back() != '/') out += '/';
    // Each station's songs go into a folder named after it (its icy-name, else its host),
    // unless --names places them otherwise.
    if (options.songs.namePattern.empty()) options.songs.namePattern = wt::rip::kStationFolders;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    wt::rip::OpenedHistory history = wt::rip::OpenUserHistory();
    options.history = history.writer.get();
    wt::QueueDispatcher dispatcher;
    int running = 0;
    std::vector<bool> received(urls.size() + 1, false);  // by place: some audio arrived
    std::vector<std::string> lastStatus(urls.size() + 1);
    std::vector<std::string> failure(urls.size() + 1);  // by place: the failure the rip is in
    {
        wt::TNetRadio radio(dispatcher, options);
        std::map<int, int> position;  // channel id -> place on the command line
        radio.OnStatus = [&](wt::TNetRadioChannel* c, const std::string& s) {
            std::printf("%d status %s\n", position[c->ID], wt::ForTerminal(s).c_str());
            lastStatus[position[c->ID]] = s;
            if (IsFailure(s)) failure[position[c->ID]] = s;
            else if (s != wt::texts::kStopped) failure[position[c->ID]].clear();
        };
        radio.OnNewSong = [&](wt::TNetRadioChannel* c, const std::string& t) {
            std::printf("%d song %s\n", position[c->ID], wt::ForTerminal(t).c_str());
        };
        radio.OnConnectionLost = [&](wt::TNetRadioChannel* c, const std::string& reason) {
            std::printf("%d lost %s\n", position[c->ID], wt::ForTerminal(reason).c_str());
        };
        radio.OnTagFailed = [&](wt::TNetRadioChannel* c, const std::string& text) {
            std::printf("%d warning %s\n", position[c->ID], wt::ForTerminal(text).c_str());
        };
        radio.OnProgress = [&](std::int32_t id, std::int32_t kb) { std::printf("%d progress %d KB\n", position[id], kb); };
        radio.OnChannelTerminating = [&](wt::TNetRadioChannel* c) {
            received[position[c->ID]] = c->EverReceived();
            --running;
        };
        for (std::size_t i = 0; i < urls.size(); ++i) {
            try {
                auto* channel = radio.StartRip(urls[i], out, "");
                position[channel->ID] = static_cast<int>(i + 1);
                ++running;
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s\n", error.what());
                break;
            }
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!interrupted && running > 0 && (seconds < 0 || std::chrono::steady_clock::now() < deadline)) {
            dispatcher.PumpFor(100);
            std::fflush(stdout);
        }
        radio.StopAll();
        // Let the channels report their end, within a few seconds.
        dispatcher.PumpUntil([&] { return running <= 0; }, 5000);
        dispatcher.Close();
    }
    int failed = 0;
    for (std::size_t i = 1; i <= urls.size(); ++i) {
        if (received[i] && failure[i].empty()) continue;
        ++failed;
        const std::string& reason = !failure[i].empty() ? failure[i] : lastStatus[i];
        std::printf("%zu failed %s (%s)\n", i, urls[i - 1].c_str(),
                    reason.empty() ? "not started" : wt::ForTerminal(reason).c_str());
    }
    std::fflush(stdout);
    return failed > 0 ? 1 : 0;
}
