// SPDX-License-Identifier: GPL-3.0-or-later
// A user updates the station catalogue from the update server: the progress window shows
// (with the program's icon) while the stations merge, a message tells the new total, and the
// new genres are in the tree.
#include "MainScreen.h"
#include "ProgramSession.h"

#include "LoopbackHttpServer.h"
#include "StationFile.h"
#include "settings/zIniData.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace wt::acceptance {
namespace {

// The catalogue file the update server offers.
std::string StationFileBytes(const std::string& folder, const std::vector<StationRecord>& stations) {
    // The station file is written into the test's temporary folder and read back whole, so the
    // server can hand the exact bytes out under /upd.db.
    const std::string path = folder + "offer.db";
    test::WriteStationFile(path, stations);
    return ReadWhole(path);
}

// Each offered station gets its own ID (10, 11, 12 below) and an address ending in that ID, so the
// three stay distinct when merged.
StationRecord Offered(int id, std::string genre, std::string title) {
    StationRecord s = Station(std::move(genre), std::move(title), 128, "http://127.0.0.1:9/" + std::to_string(id));
    s.ID = id;
    return s;
}

// What the progress window showed when it came up: its bar's range and its picture.
struct ProgressSeen : QObject {
    // Installed on the application, this filter sees every object's events. It returns false so
    // the Show still reaches the window. The bar's range and the picture are taken at the moment
    // of showing, before the merge can close the window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            QByteArray(watched->metaObject()->className()) == "wt::TProgForm") {
            auto* window = static_cast<QWidget*>(watched);
            ++shown;
            if (auto* bar = window->findChild<QProgressBar*>()) maximum = bar->maximum();
            picture = window->grab().toImage();
        }
        return false;
    }
    // Counts Show events, so a window that opened twice is caught; maximum stays -1 when the
    // window had no progress bar.
    int shown = 0;
    int maximum = -1;
    QImage picture;
};

TEST(UpdateStory, UpdateRadioStationsShowsProgressTheNewTotalAndTheNewGenres) {
    test::TempFolder offer;
    test::LoopbackHttpServer server;
    server.Route("/upd.txt", test::ScriptedResponse::Ok("002\r\n000\r\n"));
    server.Route("/upd.db", test::ScriptedResponse::Ok(
                                StationFileBytes(offer.Path(), {Offered(10, "Rock", "Rock New"),
                                                                Offered(11, "Ambient", "Calm Waves"),
                                                                Offered(12, "Blues", "Delta Blues")}),
                                "application/octet-stream"));
    // One Rock station to start with, and the UpdateServer setting points at the loopback server's
    // port: one existing plus three offered stations gives the total of 4 asserted below.
    ProgramSession session({Station("Rock", "Rock FM", 128, "http://127.0.0.1:9/")}, false, [&](TzIniData& settings) {
        settings.WriteString("UpdateServer", "127.0.0.1:" + std::to_string(server.Port()));
    });
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();

    // The filter is installed only around this update, so progress windows from anything else are
    // not counted.
    ProgressSeen progress;
    qApp->installEventFilter(&progress);
    // The answer is queued before the click because the message box is modal and is answered by
    // the polling timer, not by the test's own code.
    session.answers.ThenPress("OK");
    Click(&w, "Update Radio Stations");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    qApp->removeEventFilter(&progress);

    EXPECT_EQ(session.answers.Seen(),
              QStringList{"Radio stations database has been updated.\nYou have now 4 radio stations."});
    EXPECT_EQ(progress.shown, 1);
    EXPECT_EQ(progress.maximum, 3) << "one step per offered station";
    // The program's icon stands at the window's top left.
    const QImage icon = w.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(progress.picture.isNull());
    // Only fully opaque icon pixels are compared, so the window's background showing through
    // transparent ones does not count. At least 100 must exist, and 90% must match: with 600
    // opaque pixels, 540 must be equal.
    const QImage corner = progress.picture.copy(10, 8, 32, 32).convertToFormat(QImage::Format_ARGB32);
    int matching = 0, opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (qAlpha(icon.pixel(x, y)) < 255) continue;
            ++opaque;
            if (corner.pixel(x, y) == icon.pixel(x, y)) ++matching;
        }
    EXPECT_GT(opaque, 100);
    EXPECT_GE(matching, opaque * 9 / 10) << "the progress window shows the program's icon";

    QStringList genres;
    // Rock appears once although both the old and a new station are Rock, and the names come in
    // sorted order.
    for (int i = 0; i < GenresNode(w)->childCount(); ++i) genres << GenresNode(w)->child(i)->text(0);
    EXPECT_EQ(genres, QStringList({"Ambient", "Blues", "Rock"}));
    EXPECT_EQ(Figure(w, "Total Genres")->text(), "3");
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Rock"));
    ASSERT_TRUE(WaitFor([&] { return ColumnTexts(StationList(w), 0) == QStringList({"Rock FM", "Rock New"}); }));
    // The profile's cfg.dat is read directly to check the version the update stored.
    TzIniData settings("cfg.dat", false, session.Profile());
    EXPECT_EQ(settings.ReadInteger("DatabaseVersion", 0), 2);

    // Nothing newer: the same command says so.
    session.answers.ThenPress("OK");
    // Seen() still holds the first message, so only the newest text is checked.
    Click(&w, "Update Radio Stations");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    EXPECT_EQ(session.answers.Seen().back(), "There is no update avalaible at this moment.");
}

}  // namespace
}  // namespace wt::acceptance
