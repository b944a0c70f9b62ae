// SPDX-License-Identifier: GPL-3.0-or-later
// Songs kept from their first second: a user marks a station watched for wishes, adds a wish
// while the wished song already plays, and finds it whole in "Wish List/", told so by the
// desktop; a user who likes the song a station plays presses "Save this song" and finds it
// whole in the station's folder.
#include "MainScreen.h"
#include "PrivateBus.h"
#include "ProgramSession.h"

#include "AudioFileChecks.h"
#include "IcecastServer.h"
#include "IcyTestServer.h"
#include "ToneListening.h"
#include "settings/zIniData.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <vector>

namespace wt::acceptance {
namespace {

namespace fs = std::filesystem;

constexpr int kStatusColumn = 2;
constexpr int kSongColumn = 4;

// The desktop's notification service on the story's bus: it keeps what it was asked to show
// and clicks a notification as the user would.
class NotificationService : public QDBusVirtualObject {
public:
    struct Shown {
        QString summary, body;
        QStringList actions;
    };
    explicit NotificationService(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, QStringLiteral("notification-service"))) {
        registered_ = bus_.registerService(QStringLiteral("org.freedesktop.Notifications")) &&
                      bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), this);
    }
    ~NotificationService() override {
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("notification-service"));
    }
    bool Registered() const { return registered_; }
    std::vector<Shown> AllShown() {
        std::lock_guard<std::mutex> lock(lock_);
        return shown_;
    }
    // Clicks notification number n (from 1, in the order shown).
    void Click(uint n) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << n << QStringLiteral("default");
        bus_.send(signal);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QStringLiteral("Notify")) return false;
        // app name, replaces id, icon, summary, body, actions, hints, timeout
        const QVariantList args = message.arguments();
        uint id = 0;
        {
            std::lock_guard<std::mutex> lock(lock_);
            shown_.push_back({args.value(3).toString(), args.value(4).toString(), args.value(5).toStringList()});
            id = static_cast<uint>(shown_.size());
        }
        connection.send(message.createReply(QVariant::fromValue(id)));
        return true;
    }

private:
    QDBusConnection bus_;
    bool registered_ = false;
    std::mutex lock_;
    std::vector<Shown> shown_;
};

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
    return names;
}

TEST(SpoolStory, AWatchedStationKeepsTheSongAWishNamesMidSongWholeAndTheDesktopTellsOfIt) {
    PrivateBus bus;
    if (!bus.Started()) GTEST_SKIP() << "no session bus could be started (is dbus-daemon installed?)";
    NotificationService notifications(bus.Address());
    ASSERT_TRUE(notifications.Registered());
    // The wished song plays for twelve seconds: time enough to add the wish while it plays.
    test::IcyTestServer station({{"Lead", 2}, {"Other", 2}, {"The Wished Song", 400}, {"After", 400}}, 2048, 30);
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ASSERT_NO_FATAL_FAILURE(PickStation(w, "Rock", "Rock FM"));
    ContextMenu(StationList(w), StationList(w)->topLevelItem(0), "Watch for Wishes");
    ASSERT_TRUE(WaitFor([&] { return RipList(w)->topLevelItemCount() == 1; }));
    QTreeWidgetItem* row = RipList(w)->topLevelItem(0);
    ASSERT_TRUE(WaitFor([&] { return row->text(kSongColumn) == "The Wished Song"; }, 15000));
    EXPECT_EQ(row->text(kStatusColumn), "Watching");
    EXPECT_EQ(FilesIn(session.MusicFolder()), std::vector<std::string>{}) << "a watched station writes nothing";

    ASSERT_NO_FATAL_FAILURE(AddWishThroughDialog(session, "wished song"));
    ASSERT_TRUE(WaitFor([&] { return row->text(kSongColumn) == "After"; }, 30000));
    const std::string wished = session.MusicFolder() + "Wish List/The Wished Song.mp3";
    EXPECT_EQ(test::AfterId3v2(ReadWhole(wished)), station.Song(2)) << "the whole song, from its first frame";
    EXPECT_EQ(FilesIn(session.MusicFolder()), std::vector<std::string>{"Wish List/The Wished Song.mp3"});
    EXPECT_EQ(row->text(kStatusColumn), "Watching") << "the watch goes on";
    EXPECT_EQ(Figure(w, "Total Ripped Wished Songs")->text(), "1");

    ASSERT_TRUE(WaitFor([&] { return notifications.AllShown().size() == 1; }));
    const auto shown = notifications.AllShown().front();
    EXPECT_EQ(shown.summary, "Wished song recorded whole: The Wished Song (Rock FM)");
    EXPECT_EQ(shown.actions, (QStringList{"default", "Show in Recordings"}));
    // A click on it shows the song in the Recordings page.
    notifications.Click(1);
    ASSERT_TRUE(WaitFor([&] { return Pages(w)->tabText(Pages(w)->currentIndex()) == "Recordings"; }));
    EXPECT_EQ(TextField(w, "Filter recordings")->text(), "The Wished Song");
    QTreeWidget* recordings = RecordingList(w);
    ASSERT_TRUE(WaitFor([&] {
        QStringList shownTitles;
        for (int i = 0; i < recordings->topLevelItemCount(); ++i)
            if (!recordings->topLevelItem(i)->isHidden()) shownTitles << recordings->topLevelItem(i)->text(2);
        return shownTitles == QStringList{"The Wished Song"};
    }));
    // Watched again at the next start.
    EXPECT_EQ(TzIniData("cfg.dat", true, session.Profile()).ReadString("WatchedStations", ""), station.Url() + "\r\n");
    EXPECT_EQ(session.answers.Seen(), QStringList{});
}

TEST(SpoolStory, SaveThisSongKeepsThePlayedSongWholeFromItsStart) {
    if (!test::IcecastServer::Available()) GTEST_SKIP() << "icecast2 or ffmpeg not installed";
    test::IcecastServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    ASSERT_TRUE(server.AddToneMount("/tones.mp3")) << server.Error();
    // Titles come a song apart at whatever moment of the songs: the gap is within 4 s.
    ProgramSession session({Station("Rock", "Tone FM", 128, server.MountUrl("/tones.mp3"))}, false,
                           [](TzIniData& settings) { settings.WriteInteger("SongBoundarySeconds", 4); });
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ASSERT_NO_FATAL_FAILURE(PickStation(w, "Rock", "Tone FM"));
    Click(&w, "Play current station");
    auto next = std::chrono::steady_clock::now();
    auto announce = [&](const std::string& title) {
        ASSERT_TRUE(server.SetTitle(title, "/tones.mp3"));
        next += std::chrono::milliseconds(static_cast<int>(test::IcecastServer::kToneSongSeconds * 1000));
    };
    auto songPlays = [&] { WaitFor([&] { return std::chrono::steady_clock::now() >= next; }, 10000); };
    ASSERT_NO_FATAL_FAILURE(announce("Song 1"));
    ASSERT_TRUE(WaitFor([&] { return Figure(w, "Now Playing")->text() == "Tone FM: Song 1"; }, 15000));
    songPlays();
    ASSERT_NO_FATAL_FAILURE(announce("Song 2"));
    ASSERT_TRUE(WaitFor([&] { return Figure(w, "Now Playing")->text() == "Tone FM: Song 2"; }, 15000));
    // The user likes it a moment after it began.
    Click(&w, "Save this song");
    songPlays();
    ASSERT_NO_FATAL_FAILURE(announce("Song 3"));
    ASSERT_TRUE(WaitFor([&] { return Figure(w, "Total Ripped Songs")->text() == "1"; }, 15000))
        << ::testing::PrintToString(FilesIn(session.MusicFolder()));
    EXPECT_EQ(FilesIn(session.MusicFolder()), std::vector<std::string>{"Rock/Song 2.mp3"});
    test::ExpectOneWholeSong(session.MusicFolder() + "Rock/Song 2.mp3");
    Click(&w, "Stop playing");
    EXPECT_EQ(session.answers.Seen(), QStringList{});
}

}  // namespace
}  // namespace wt::acceptance
