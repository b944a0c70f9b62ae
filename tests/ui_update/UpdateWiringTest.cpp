// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpdateBench.h"
#include "ui/MainWindow.h"
#include "ui/update/UpdateWiring.h"

#include <gtest/gtest.h>

#include <QPushButton>


namespace wt {
namespace {

// Records each message as "ask:", "error:" or "info:" followed by the text. It answers No to every
// question and returns no value for folder and text input.
struct RecordingDialogs : ui::UserDialogs {
    bool AskYesNo(QWidget*, ui::MessageKind, const QString& text, const QString&) override {
        shown << "ask: " + text;
        return false;
    }
    void ShowMessage(QWidget*, ui::MessageKind kind, const QString& text, const QString&) override {
        // Every kind other than Error is recorded as "info:".
        shown << QString(kind == ui::MessageKind::Error ? "error: " : "info: ") + text;
    }
    std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> InputText(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QStringList shown;
};

TEST(UpdateWiring, TheWindowsButtonRunsTheUpdateThroughItsDialogs) {
    test::UpdateBench bench;
    {
        RecordingDialogs dialogs;
        ui::TForm1 window(dialogs, bench.folder);
        bench.server.Route("/upd.txt", test::ScriptedResponse::Ok("000\r\n002\r\n"));
        UpdateController controller(&window, bench.settings, bench.catalogue, bench.http, bench.folder,
                                    BlackListOf(bench.blackList), nullptr);
        // After wiring, clicking the window's button runs the controller, and its message goes
        // through the window's dialogs.
        WireUpdateCommands(window.Parts(), controller, nullptr);

        EXPECT_FALSE(window.Widgets().manage.updateConfiguration->isHidden());
        window.Widgets().manage.updateRadioStations->click();
        EXPECT_EQ(dialogs.shown, QStringList{"info: There is no update avalaible at this moment."});
        // The button is enabled again once the update has finished.
        EXPECT_TRUE(window.Widgets().manage.updateRadioStations->isEnabled());
    }
}

}  // namespace
}  // namespace wt
