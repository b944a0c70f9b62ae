// SPDX-License-Identifier: GPL-3.0-or-later
// "wavetrap FILE.m3u FILE.pls" (the desktop entry's %F, or a file manager's "Open With"): the
// program starts and imports the files as a drop on the window would, with a summary each.
#include "MainScreen.h"
#include "ProgramSession.h"

#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace wt::acceptance {
namespace {

TEST(CommandLineImportStory, FilesNamedAtStartAreImportedUnderTheirNames) {
    ProgramSession session({});
    const std::string lists = session.music.Path();
    std::ofstream(lists + "My Radios.m3u") << "#EXTM3U\n#EXTINF:-1,Radio One\nhttp://127.0.0.1:9/one\n";
    std::ofstream(lists + "Jazz Picks.pls")
        << "[playlist]\nFile1=http://127.0.0.1:9/jazz\nTitle1=Jazz One\nNumberOfEntries=1\n";
    session.answers.ThenPress("OK");
    session.answers.ThenPress("OK");
    // A plain path and a file: URL, as desktops pass either.
    const QString m3u = QString::fromStdString(lists + "My Radios.m3u");
    const QString pls = QUrl::fromLocalFile(QString::fromStdString(lists + "Jazz Picks.pls")).toString();
    ASSERT_NO_FATAL_FAILURE(session.Start({m3u, pls}));
    ui::TForm1& w = session.Window();

    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    ASSERT_TRUE(WaitFor([&] {
        return FindItem(BrowseTree(w), "My Radios") != nullptr && FindItem(BrowseTree(w), "Jazz Picks") != nullptr;
    }));
    EXPECT_EQ(session.answers.Seen().size(), 2);
    ASSERT_NO_FATAL_FAILURE(PickStation(w, "Jazz Picks", "Jazz One"));
    ASSERT_NO_FATAL_FAILURE(PickStation(w, "My Radios", "Radio One"));
}

}  // namespace
}  // namespace wt::acceptance
