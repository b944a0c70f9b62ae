// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A manager with quick reconnection pauses, its notifications recorded per channel, and a
// temporary output folder.
#include "IcyTestServer.h"
#include "TestFiles.h"
#include "engine/NetRadio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace wt {

namespace fs = std::filesystem;

// Reconnection pauses short enough for tests.
inline RipOptions FastRetries() {
    RipOptions options;
    options.firstPauseMs = 20;
    options.maxPauseMs = 100;
    options.firstConnectAttempts = 3;
    // An HLS station's playlist is read again at once rather than after its target duration.
    options.playlistReloadMs = 20;
    // These rips compare the files with the bare stream; tagged rips have tests of their own.
    options.songs.writeTags = false;
    return options;
}

using test::ReadFile;

// The names in a folder (none when it is missing).
inline std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// An ICY body: the audio with a metadata block after every metaInt bytes, naming the title
// that titles[k] gives for block k (an empty text block when it names none).
inline std::string IcyBody(const std::string& audio, std::size_t metaInt, const std::map<std::size_t, std::string>& titles) {
    std::string body;
    for (std::size_t at = 0, block = 0; at < audio.size(); at += metaInt, ++block) {
        body += audio.substr(at, metaInt);
        auto title = titles.find(block + 1);
        std::string text = title == titles.end() ? "" : "StreamTitle='" + title->second + "';";
        std::size_t length = (text.size() + 15) / 16;
        text.resize(length * 16, '\0');
        body += static_cast<char>(length) + text;
    }
    return body;
}

struct RipFixture : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("wt-rip-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    QueueDispatcher dispatcher;
    std::unique_ptr<TNetRadio> radio = std::make_unique<TNetRadio>(dispatcher, FastRetries());
    std::map<int, std::vector<std::string>> statuses;
    std::vector<std::string> songs;
    std::map<int, int> kb;
    std::vector<int> ended;

    void SetUp() override {
        fs::remove_all(folder);
        radio->OnStatus = [this](TNetRadioChannel* c, const std::string& s) { statuses[c->ID].push_back(s); };
        radio->OnNewSong = [this](TNetRadioChannel*, const std::string& t) { songs.push_back(t); };
        radio->OnProgress = [this](std::int32_t id, std::int32_t k) { kb[id] = k; };
        radio->OnChannelTerminating = [this](TNetRadioChannel* c) { ended.push_back(c->ID); };
    }
    void TearDown() override {
        dispatcher.Close();
        radio.reset();
        fs::remove_all(folder);
    }
    bool Pump(const std::function<bool()>& done) { return dispatcher.PumpUntil(done, 15000); }
    // For the next case of a table: no files, no songs, no ended rips.
    virtual void StartOver() {
        fs::remove_all(folder);
        songs.clear();
        ended.clear();
    }
};

}  // namespace wt
