// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDialogs.h"
#include "UpdateBench.h"
#include "ui/update/UpdateController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <sstream>

namespace wt {
namespace {

// Writes count station records (ID i, "Station i", 128 kbit/s) into a database file at path. It
// closes the file in an inner scope so the data is on disk before the bytes are read back for the
// server to send.
std::string StationFileBytes(const std::string& path, int count) {
    {
        TzDataset file("upd");
        StationFields fields = DeclareStationFields(file);
        file.SetFileName(path);
        file.Open();
        for (int i = 1; i <= count; ++i) {
            StationRecord s;
            s.ID = i;
            s.Genre = "Genre" + std::to_string(i);
            s.Title = "Station " + std::to_string(i);
            s.BitRate = 128;
            s.URL = "http://s/" + std::to_string(i);
            // Each record follows the same order: Append a row, fill its fields, then Post it.
            file.Append();
            WriteStation(fields, s);
            file.Post();
        }
        file.Close();
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A full update of 3 stations runs with the progress window shown. Esc answered Yes cancels only
// the window, while the merge, the summary message, the reload callback and the version setting
// still happen.
TEST(UpdateController, MergeRunsUnderTheProgressWindowAndEscHidesOnlyTheWindow) {
    test::UpdateBench bench;
    {
        QWidget window;
        window.show();
        bench.server.Route("/upd.txt", test::ScriptedResponse::Ok("002\r\n002\r\n"));
        bench.server.Route("/upd.db", test::ScriptedResponse::Ok(StationFileBytes(bench.folder + "served.db", 3)));

        int reloads = 0;
        UpdateController controller(&window, bench.settings, bench.catalogue, bench.http, bench.folder,
                                    BlackListOf(bench.blackList), [&] { ++reloads; });
        test::ScriptedDialogs dialogs;
        dialogs.AnswerYes();  // the cancel question of the progress window
        controller.SetDialogs(dialogs);
        QList<bool> busy;
        QObject::connect(&controller, &UpdateController::BusyChanged, [&](bool b) { busy << b; });

        TzProgress& progress = controller.Progress();
        progress.SetSoundOutput(std::make_shared<NullSoundOutput>());
        progress.SetInputPollInterval(std::chrono::milliseconds(0));
        bool disabledWhileShown = false;
        // Checks that the owner is disabled while the window is open, then posts Esc so the cancel
        // question comes up during the update.
        progress.OnShow = [&](TzProgress*) {
            disabledWhileShown = !window.isEnabled();
            QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        };

        controller.UpdateRadioStations();

        EXPECT_TRUE(disabledWhileShown);
        // The two messages are the cancel question and then the information summary.
        ASSERT_EQ(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[0].type, test::ShownDialog::Type::Question);
        EXPECT_EQ(dialogs.shown[0].kind, ui::MessageKind::Confirmation);
        EXPECT_TRUE(progress.Cancelled());
        EXPECT_EQ(progress.Window(), nullptr);
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(bench.catalogue.StationCount(), 3);  // the merge ran to its end
        EXPECT_EQ(dialogs.shown[1].kind, ui::MessageKind::Information);
        EXPECT_EQ(dialogs.Messages(), QStringList{"Radio stations database has been updated.\rYou have now 3 radio stations."});
        EXPECT_EQ(reloads, 1);
        // BusyChanged fires exactly twice, true when the update starts and false when it ends.
        EXPECT_EQ(busy, (QList<bool>{true, false}));
        EXPECT_FALSE(controller.Busy());
        EXPECT_EQ(bench.settings.ReadInteger("DatabaseVersion", 0), 2);
    }
}

TEST(UpdateController, WindowStaysResponsiveWhileARequestRunsAndDisconnectEndsIt) {
    test::UpdateBench bench;
    {
        QWidget window;
        test::ScriptedResponse silent = test::ScriptedResponse::Ok("009\r\n002\r\n");
        // The server keeps the request open without sending response headers, so the client blocks
        // until something ends it.
        silent.stallBeforeHead = true;
        bench.server.Route("/upd.txt", silent);
        UpdaterOptions options;
        options.stallTimeoutMs = 20000;  // only Disconnect should end the request
        UpdateController controller(&window, bench.settings, bench.catalogue, bench.http, bench.folder,
                                    BlackListOf(bench.blackList), nullptr, options);
        test::ScriptedDialogs dialogs;
        controller.SetDialogs(dialogs);

        bool busyMeanwhile = false;
        // Runs only if the window handles its events while the request blocks, and acts once
        // the server holds the request, however long that takes on a loaded machine.
        QTimer whileBlocked;
        whileBlocked.setInterval(5);
        QObject::connect(&whileBlocked, &QTimer::timeout, [&] {
            // Waits until the server has received the request, so the checks happen while the
            // request is blocked.
            if (bench.server.RequestCount() == 0) return;
            whileBlocked.stop();
            busyMeanwhile = controller.Busy();
            // Refused while busy: the server still counts only one request.
            controller.UpdateRadioStations();  // a second click: refused while busy
            controller.Disconnect();
        });
        whileBlocked.start();
        QElapsedTimer clock;
        clock.start();
        controller.UpdateRadioStations();
        // Finishing well under the 20 s stall timeout shows that Disconnect, not the timeout,
        // ended the request.
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(busyMeanwhile);
        EXPECT_TRUE(dialogs.shown.empty());  // the cancelled check says nothing at shutdown
        EXPECT_EQ(bench.server.RequestCount(), 1u);
        EXPECT_FALSE(controller.Busy());
        bench.server.ReleaseStalls();
    }
}

}  // namespace
}  // namespace wt
