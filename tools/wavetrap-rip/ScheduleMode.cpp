// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule mode of wavetrap-rip: reads the "Schedules" and "WorkingPath" settings from the
// settings file (the user's cfg.dat unless --settings names another; it is only read, so the
// program may have it open), runs the schedules through the runner until interrupted (or for
// N seconds), and prints a line for each start, stop, status, song and failure. The settings
// are read again every few seconds, so schedules edited in the window take effect here too.
#include "ScheduleMode.h"
#include "RipUsage.h"
#include "HistoryMode.h"
#include "TerminalText.h"

#include "engine/NetRadio.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/StringList.h"
#include "schedule/LocalTime.h"
#include "schedule/ScheduleRunner.h"
#include "schedule/ScheduleText.h"
#include "engine/SongRulesStore.h"
#include "settings/SettingNames.h"
#include "settings/zIniData.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace wt::rip {

namespace {

// Set only by the signal handler and read once per loop pass. An interrupt therefore ends the loop
// within about one poll interval.
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

// kPollMs is how long each pass lets the dispatcher run. kReloadMs is how often the settings file
// is read again.
constexpr int kPollMs = 500;
constexpr int kReloadMs = 5000;

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// The date buffer holds "YYYY-MM-DD" plus its terminator. The time of day comes from the schedule
// formatter, so the lines match the window's notation.
std::string LocalText(std::int64_t t) {
    const schedule::LocalDateTime local = schedule::ToLocal(t);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", local.date.year, local.date.month, local.date.day);
    return std::string(date) + " " + schedule::FormatTimeOfDay(local.second);
}

// The runner's rips are the manager's channels.
class HeadlessRips : public schedule::RipControl {
public:
    // The callbacks capture this. OnChannelTerminating erasing the id is what makes Idle and
    // IsRipping see that a channel has ended, whether it was stopped or ended on its own.
    HeadlessRips(TNetRadio& radio, std::string workingPath) : radio_(radio), workingPath_(std::move(workingPath)) {
        radio_.OnStatus = [this](TNetRadioChannel* c, const std::string& s) { Say(c->ID, "status", s); };
        radio_.OnNewSong = [this](TNetRadioChannel* c, const std::string& t) { Say(c->ID, "song", t); };
        radio_.OnChannelTerminating = [this](TNetRadioChannel* c) { running_.erase(c->ID); };
    }
    void SetWorkingPath(std::string path) { workingPath_ = std::move(path); }
    bool Idle() const { return running_.empty(); }

    // Returns the channel id as the runner's handle. It returns 0 with a reason when it refuses: a
    // genre folder with no WorkingPath, a station already recording, or a start that throws.
    std::int64_t StartRip(const schedule::Schedule& s, std::int64_t end, std::string& reason) override {
        std::string folder = s.folder;
        if (s.output == schedule::Output::GenreFolder) {
            if (workingPath_.empty()) {
                reason = "no output folder is set (the setting WorkingPath)";
                return 0;
            }
            // With workingPath "/music/" and a genre that sanitizes to Jazz, the folder is
            // "/music/Jazz/". Other outputs use the schedule's folder as given.
            folder = workingPath_ + SanitizeFileName(s.genre) + "/";
        }
        if (radio_.IsRipping(s.url)) {
            reason = "the station is already being recorded";
            return 0;
        }
        try {
            TNetRadioChannel* channel = radio_.StartRip(s.url, folder, "");
            // The title is recorded before the start line is printed, so status and song events
            // for this channel find it in Say.
            running_[channel->ID] = s.title;
            std::printf("start %s until %s into %s\n", ForTerminal(s.title).c_str(), LocalText(end).c_str(),
                        folder.c_str());
            return channel->ID;
        } catch (const std::exception& error) {
            reason = error.what();
            return 0;
        }
    }
    // Nothing changes on the channel here; only the new end is printed.
    void ExtendRip(std::int64_t handle, std::int64_t end) override {
        Say(static_cast<std::int32_t>(handle), "until", LocalText(end));
    }
    bool IsRipping(std::int64_t handle) override { return running_.count(static_cast<std::int32_t>(handle)) > 0; }
    // Say runs first, while the id is still in running_. After StopRip the terminating callback
    // may erase it, and the stop line would then print nothing.
    void StopRip(std::int64_t handle) override {
        Say(static_cast<std::int32_t>(handle), "stop", "");
        radio_.StopRip(static_cast<std::int32_t>(handle));
    }

private:
    // Events for ids not in running_ print nothing. The line is "what title: text", or "what
    // title" when text is empty.
    void Say(std::int32_t id, const char* what, const std::string& text) {
        auto it = running_.find(id);
        if (it == running_.end()) return;
        std::printf("%s %s%s%s\n", what, ForTerminal(it->second).c_str(), text.empty() ? "" : ": ",
                    ForTerminal(text).c_str());
    }

    TNetRadio& radio_;
    std::string workingPath_;
    std::map<std::int32_t, std::string> running_;  // channel id -> station title
};

// The two settings that are compared on each reload.
struct Stored {
    std::string workingPath;
    std::string schedulesText;
};

// A missing key reads as an empty string: no working path, or no schedules.
Stored ReadStored(TzIniData& settings) {
    return {settings.ReadString(setting::kWorkingPath, ""), settings.ReadString(setting::kSchedules, "")};
}

}  // namespace

// Looks at every argument, so --schedule anywhere on the command line selects this mode.
bool WantsScheduleMode(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--schedule") return true;
    return false;
}

// seconds stays -1 (no limit) unless --seconds is given. --seconds 0 is accepted, and the loop
// below then never runs. Any other argument, or a flag with no value, is a usage error.
int RunScheduleMode(int argc, char** argv) {
    std::string settingsPath;
    long seconds = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--schedule") continue;
        if (arg == "--settings" && i + 1 < argc) {
            settingsPath = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            seconds = std::strtol(argv[++i], &end, 10);
            if (!end || *end || seconds < 0) return Usage();
        } else {
            return Usage();
        }
    }
    // The default is cfg.dat in the program's config folder, found the same way the window finds
    // it.
    if (settingsPath.empty())
        settingsPath = ResolveProgramFolders(ExecutableFolder(), FolderEnvironment::FromProcess()).config + "cfg.dat";
    if (!Exists(RealFileSystem(), settingsPath)) {
        std::fprintf(stderr, "No settings file %s: schedule recordings in Wavetrap first.\n", settingsPath.c_str());
        return 1;
    }
    std::unique_ptr<TzIniData> settings;
    try {
        // A name with a '/' is taken as it is.
        settings = std::make_unique<TzIniData>(std::filesystem::absolute(settingsPath).string(), true);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    // The handlers are installed before the radio starts, so an interrupt during setup also just
    // sets the flag.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // If the history could not be opened, writer is null, so options.history is null and rips go
    // on without history.
    OpenedHistory history = OpenUserHistory();
    QueueDispatcher dispatcher;
    {
        // What a scheduled rip keeps of its songs is the window's Recording Options.
        RipOptions options;
        // Song rules are read once here; the reloads below pick up only WorkingPath and the
        // schedules.
        options.songs = ReadSongRules(*settings);
        options.history = history.writer.get();
        TNetRadio radio(dispatcher, options);
        Stored stored = ReadStored(*settings);
        HeadlessRips rips(radio, stored.workingPath);
        schedule::ScheduleRunner runner(rips, SystemClock::Instance());
        // Only schedules that end early (atEnd false) print an "ended" line.
        runner.OnEnded = [](const std::string& title, bool atEnd) {
            if (!atEnd) std::printf("ended %s\n", ForTerminal(title).c_str());
        };
        runner.OnStartFailed = [](const schedule::Schedule& s, const std::string& reason) {
            std::printf("failed %s: %s\n", ForTerminal(s.title).c_str(), reason.c_str());
        };
        // Replaces the runner's schedules with the parsed text, sends parse notes to stderr, and
        // prints the count and the next recording, if there is one.
        auto load = [&](const std::string& text) {
            const schedule::ScheduleList list = schedule::ParseScheduleLines(SplitLines(text));
            for (const std::string& note : list.notes) std::fprintf(stderr, "%s\n", note.c_str());
            runner.SetSchedules(list.schedules);
            std::printf("schedules %zu", list.schedules.size());
            if (auto next = runner.NextRecording())
                std::printf(", next %s at %s", ForTerminal(next->schedule.title).c_str(),
                            LocalText(next->window.start).c_str());
            std::printf("\n");
        };
        load(stored.schedulesText);

        const auto began = std::chrono::steady_clock::now();
        auto lastReload = began;
        // Runs until a signal arrives or, when seconds is 0 or more, until that many seconds have
        // passed on the steady clock.
        while (!interrupted && (seconds < 0 || std::chrono::steady_clock::now() - began < std::chrono::seconds(seconds))) {
            runner.Poll();
            // Flushing every pass makes each line appear at once, even when stdout is a pipe or a
            // file.
            std::fflush(stdout);
            // Gives the dispatcher up to kPollMs to run queued work, which is also what spaces the
            // runner's polls.
            dispatcher.PumpFor(kPollMs);
            if (std::chrono::steady_clock::now() - lastReload >= std::chrono::milliseconds(kReloadMs)) {
                lastReload = std::chrono::steady_clock::now();
                try {
                    Stored now = ReadStored(*settings);
                    rips.SetWorkingPath(now.workingPath);
                    // The working path is always updated and applies to the next start. Schedules
                    // are reloaded only when their text changed, so the "schedules" line is not
                    // printed every five seconds.
                    if (now.schedulesText != stored.schedulesText) load(now.schedulesText);
                    stored = now;
                } catch (const std::exception& error) {
                    std::fprintf(stderr, "%s\n", error.what());  // keep what was read before
                }
            }
        }
        // Stops every channel, then keeps pumping until each has reported terminating or 5000 ms
        // have passed, before closing the dispatcher.
        radio.StopAll();
        dispatcher.PumpUntil([&] { return rips.Idle(); }, 5000);
        dispatcher.Close();
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace wt::rip
