// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a new user first sees it, before any catalogue is loaded, and the commands that
// only reach outward (advertisement, help, about).
#include "AboutBox.h"
#include "WindowTestSupport.h"
#include "AdvertStrip.h"
#include "MainWindow.h"
#include "MainWindowTestApi.h"
#include "ScriptedDialogs.h"

#include "LoopbackHttpServer.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

using wt::ui::TForm1;

using wt::test::PumpUntil;

// The header text of each column, in column order.
QStringList Headers(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->columnCount(); ++i) out << list->headerItem()->text(i);
    return out;
}

// Tooltips of the visible actions in bar order, with "|" for a separator. An action without a
// tooltip adds "", which is how the banner at the end of each bar shows up in the expected lists.
QStringList VisibleHints(QToolBar* bar) {
    QStringList out;
    for (QAction* a : bar->actions())
        if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
    return out;
}

// Texts of the visible entries, with "-" for a separator.
QStringList VisibleTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Members are destroyed in reverse order, so the window goes first while the dialogs, folder and
// server it was given still exist.
struct WindowFixture : ::testing::Test {
    wt::test::ScriptedDialogs dialogs;
    wt::test::TempFolder folder;
    wt::test::LoopbackHttpServer server;
    std::vector<QUrl> opened;
    std::unique_ptr<TForm1> window;

    // The advert page links to port 1 on the loopback address, the link that a later test clicks.
    void SetUp() override {
        server.Route("/wt_advert.php", wt::test::ScriptedResponse::Ok(
                                           "<html><body><b>Advert</b> "
                                           "<a href=\"http://127.0.0.1:1/offer\">offer</a>"
                                           "</body></html>"));
        window = std::make_unique<TForm1>(dialogs, folder.Path());
        // The settings are written after construction, so the window reads them when they are used
        // and not when it is built.
        window->Data().Settings().WriteString("AdvertSite", server.Url(""));
        window->Data().Settings().WriteString("ProductSite", "http://vendor.test/");
        // Every URL the window opens is recorded in `opened` instead of being opened on the
        // desktop.
        window->SetOpener([this](const QUrl& url) { opened.push_back(url); });
    }
    // Every request the loopback server has seen, which here means advert reloads.
    std::size_t AdvertRequests() const { return server.RequestCount(); }
};

TEST_F(WindowFixture, FirstLookMatchesTheLayout) {
    // The window is shown first so that sizes and visibility are those of a laid-out window.
    window->show();
    EXPECT_EQ(window->windowTitle(), "Wavetrap (Beta  Release)");
    EXPECT_EQ(window->size(), QSize(752, 563));
    // The minimum width below 752 and the maximum above it together show that the window can be
    // resized both ways.
    EXPECT_LT(window->minimumSize().width(), 752);  // resizable
    EXPECT_GT(window->maximumSize().width(), 752);

    ASSERT_EQ(window->Widgets().TeTreeView1->topLevelItemCount(), 2);
    EXPECT_EQ(window->Widgets().GenresRoot()->text(0), "Genres");
    EXPECT_EQ(window->Widgets().FavouritesRoot()->text(0), "Favourites");
    EXPECT_EQ(window->Widgets().TeTreeView1->width(), 225);

    EXPECT_EQ(window->Widgets().TeSPageControl1->tabText(0), "Browse");
    EXPECT_EQ(window->Widgets().TeSPageControl1->tabText(1), "Downloading");
    EXPECT_EQ(window->Widgets().TeSPageControl1->geometry(), QRect(0, 342, 752, 221));
    EXPECT_EQ(Headers(window->Widgets().BrowseList), (QStringList{"Radio Station", "BitRate"}));
    EXPECT_EQ(window->Widgets().BrowseList->columnWidth(0), 250);
    EXPECT_EQ(Headers(window->Widgets().TeListView1),
              (QStringList{"Radio Station", "BitRate", "Status", "Ripped", "Song Name",
                           "Downloaded"}));
    // The statuses of a running rip show whole in the Status column.
    const QFontMetrics metrics(window->Widgets().TeListView1->font());
    // Each status must fit with 12 pixels to spare in column 2.
    for (const char* status : {"Connecting...", "Reconnecting...", "Connected", "Ripping",
                               "Ripping \u00b7 Scheduled until 23:59"})
        EXPECT_LT(metrics.horizontalAdvance(QString::fromUtf8(status)) + 12,
                  window->Widgets().TeListView1->columnWidth(2)) << status;

    EXPECT_EQ(window->Widgets().TeGroupBox2->title(), "Statistics");
    EXPECT_EQ(window->Widgets().TeGroupBox2->size(), QSize(291, 272));
    EXPECT_EQ(window->Widgets().TeGroupBox1->title(), "Manage");
    EXPECT_EQ(window->Widgets().TeGroupBox1->width(), 219);
    for (QLabel* value : {window->Widgets().lTotalRippedSongs, window->Widgets().lTotalGenres, window->Widgets().lTotalWishes,
                          window->Widgets().lTotalRadioStations, window->Widgets().lTotalFavorites})
        EXPECT_EQ(value->text(), "0");
    // This label is hidden until there are wished songs to count.
    EXPECT_FALSE(window->Widgets().lTotalRippedWishedSongs->isVisible());
    EXPECT_EQ(window->Widgets().lNowPlaying->text(), "No Radio Station Selected...");

    // Visible button texts in the order findChildren returns them.
    QStringList manageButtons;
    for (auto* b : window->Widgets().TeGroupBox1->findChildren<QPushButton*>())
        if (b->isVisible()) manageButtons << b->text();
    EXPECT_EQ(manageButtons, (QStringList{"Manage Genres", "Update Radio Stations",
                                          "Set Output Folder", "About", "Help", "Recording Options"}));
    EXPECT_EQ(window->Widgets().manage.help->size(), QSize(197, 25));
    // Each button that shows lies wholly inside its group, where the user can see it.
    for (auto* b : window->Widgets().TeGroupBox1->findChildren<QPushButton*>()) {
        // rect() is in the group's own coordinates, and so is a child's geometry(), so containment
        // means the button is not clipped.
        if (b->isVisible()) {
            EXPECT_TRUE(window->Widgets().TeGroupBox1->rect().contains(b->geometry())) << b->text().toStdString();
        }
    }

    EXPECT_EQ(VisibleTexts(window->Widgets().BrowseMenu),
              (QStringList{"Download", "Add to Favorites", "Play", "Watch for Wishes"}));
    EXPECT_EQ(VisibleTexts(window->Widgets().TePopupMenu2),
              (QStringList{"Stop Ripping", "Preview This Song", "Open Folder", "-", "Recording Options..."}));
    EXPECT_EQ(VisibleTexts(window->Widgets().TrayMenu),
              (QStringList{"Cancel All Rips", "Stop Playing", "Save this song", "-", "Restore", "Exit"}));
    EXPECT_EQ(VisibleHints(window->Widgets().TeToolBar2),
              (QStringList{"Stop ripping", "Stop all stations", "Open containing folder", "|",
                           "Preview this song", "Stop playing", "Save this song", ""}));
}

TEST_F(WindowFixture, ToolbarSetsSwitchExactlyTheirSevenElements) {
    window->show();  // with the advertisement site set, the banner ends each bar
    // The two button sets share BrowseBar, and only the visible actions are compared after each
    // switch.
    wt::ui::MainWindowTestApi(*window).ShowGenresButtons();
    EXPECT_EQ(VisibleHints(window->Widgets().BrowseBar),
              (QStringList{"Add to Favorites", "|", "Download this station", "Download all",
                           "Delete the station", "Delete all", "|", "Play current station",
                           "Stop playing", "Save this song", ""}));
    wt::ui::MainWindowTestApi(*window).ShowFavoritesButtons();
    EXPECT_EQ(VisibleHints(window->Widgets().BrowseBar),
              (QStringList{"Download this station", "Download all", "Delete this favorite",
                           "Delete entire favorite's group", "|", "Play current station",
                           "Stop playing", "Save this song", "|", ""}));
}

TEST_F(WindowFixture, AdvertShrinksWhileLoadingAndGrowsWhenTheNewestPageArrives) {
    QTextBrowser* view = window->Widgets().WebBrowser1->Browser();
    // Starting a load shrinks the view to 1×1 until the page arrives.
    wt::ui::MainWindowTestApi(*window).ReloadAdvert();
    EXPECT_EQ(view->size(), QSize(1, 1));
    wt::ui::MainWindowTestApi(*window).ReloadAdvert();  // a second reload before the first page lands
    // Exactly one completed load after two reloads shows that the second one was merged with the
    // first.
    ASSERT_TRUE(PumpUntil([&] { return window->Widgets().WebBrowser1->CompletedLoads() == 1; }));
    // When the newest page has arrived, the view takes its full geometry again.
    EXPECT_EQ(view->geometry(), QRect(15, -15, 550, 130));
    EXPECT_TRUE(view->toPlainText().contains("Advert"));
    EXPECT_EQ(server.Requests().back().target, "/wt_advert.php");
}

TEST_F(WindowFixture, CommandsReloadTheAdvertEvenWhenTheyDoNothingElse) {
    int hookRuns = 0;
    // Each hook raises the count, so 2 below means that deleteAll and manageWishList each ran
    // exactly once.
    window->Hooks().deleteAll = [&] { ++hookRuns; };
    window->Hooks().manageWishList = [&] { ++hookRuns; };
    // Applying hooks shows the wish-list button and leaves updateConfiguration hidden, as the two
    // checks below confirm. isVisibleTo is used because the window itself is not shown.
    window->ApplyHooks();
    EXPECT_TRUE(window->Widgets().manage.manageWishList->isVisibleTo(window.get()));
    EXPECT_FALSE(window->Widgets().manage.updateConfiguration->isVisibleTo(window.get()));

    window->Widgets().browseBar.deleteAll->trigger();        // reloads, then runs its hook
    window->Widgets().browseBar.addToFavorites->trigger();   // no hook yet: reloads only
    EXPECT_TRUE(PumpUntil([&] { return AdvertRequests() >= 1; }));
    window->Widgets().manage.manageWishList->click();        // never reloads
    EXPECT_EQ(hookRuns, 2);
    // Reloads coalesce while one runs, but the newest always lands.
    EXPECT_TRUE(PumpUntil([&] { return window->Widgets().WebBrowser1->CompletedLoads() >= 1; }));
    // From here on, neither clicking manageWishList nor clicking the banner may send a request.
    std::size_t before = AdvertRequests();
    window->Widgets().manage.manageWishList->click();
    wt::ui::MainWindowTestApi(*window).Label1Click();  // banner: opens the site, no reload
    // One round of events lets any reload that was queued start, so the count below would show it.
    QCoreApplication::processEvents();
    EXPECT_EQ(AdvertRequests(), before);
    ASSERT_EQ(opened.size(), 1u);
    // The banner opens the advert site itself, which is the server's base URL.
    EXPECT_EQ(opened[0], QUrl(QString::fromStdString(server.Url(""))));
    // The About box links to the product site setting, without its trailing '/'.
    EXPECT_EQ(wt::ui::MainWindowTestApi(*window).ProductSite(), "http://vendor.test");
}

// Clicking a link opens it, shrinks the strip for a reload, and then waits for the second
// completed load.
TEST_F(WindowFixture, AdvertLinkOpensInTheBrowserAndReloadsTheStrip) {
    wt::ui::MainWindowTestApi(*window).ReloadAdvert();
    ASSERT_TRUE(PumpUntil([&] { return window->Widgets().WebBrowser1->CompletedLoads() == 1; }));
    emit window->Widgets().WebBrowser1->Browser()->anchorClicked(QUrl("http://127.0.0.1:1/offer"));
    EXPECT_EQ(window->Widgets().WebBrowser1->Browser()->size(), QSize(1, 1));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("http://127.0.0.1:1/offer"));
    EXPECT_TRUE(PumpUntil([&] { return window->Widgets().WebBrowser1->CompletedLoads() == 2; }));
}

TEST_F(WindowFixture, StripAndBannerLinksShowOnlyWhileAnAdvertSiteIsSet) {
    // Counts the visible labels named "banner" anywhere in the window.
    auto banners = [&] {
        int shown = 0;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->objectName() == "banner" && label->isVisible()) ++shown;
        return shown;
    };
    // A started window: the first activation runs while the test waits for the layout.
    window->Data().Settings().WriteString("WorkingPath", folder.Path() + "Music/");
    // WorkingPath is written first, and the test stops if FormCreate fails.
    ASSERT_TRUE(window->FormCreate());
    window->show();
    // Index 1 is the Downloading tab. Its bar's banner is the only one counted as shown.
    window->Widgets().TeSPageControl1->setCurrentIndex(1);
    EXPECT_TRUE(window->Widgets().WebBrowser1->isVisible());
    EXPECT_EQ(banners(), 1);  // the shown page's bar
    window->Data().Settings().WriteString("AdvertSite", "");
    // With an empty site, a reload hides the strip at once, while the banners hide only after
    // events are pumped.
    wt::ui::MainWindowTestApi(*window).ReloadAdvert();
    EXPECT_FALSE(window->Widgets().WebBrowser1->isVisible());
    EXPECT_TRUE(PumpUntil([&] { return banners() == 0; }));
    // The groups move up into the strip's place.
    EXPECT_TRUE(PumpUntil([&] { return window->Widgets().TeGroupBox2->mapTo(window.get(), QPoint()).y() < 62; }));
}

TEST_F(WindowFixture, TheStripOpensOnlyWebLinks) {
    QTextBrowser* view = window->Widgets().WebBrowser1->Browser();
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "http:///nohost",
                             "ftp://127.0.0.1/x", "http://127.0.0.1:1/a", "HTTPS://127.0.0.1:1/b"})
        emit view->anchorClicked(QUrl(QString::fromLatin1(link)));
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl("http://127.0.0.1:1/a"), QUrl("HTTPS://127.0.0.1:1/b")}));
    // The banner's site too.
    window->Data().Settings().WriteString("AdvertSite", "file:///home");
    wt::ui::MainWindowTestApi(*window).Label1Click();
    EXPECT_EQ(opened.size(), 2u);
}

// Help opens Help.html in the fixture's folder as a local file and also reloads the advert.
TEST_F(WindowFixture, HelpOpensThePageBesideTheProgram) {
    window->Widgets().manage.help->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(folder.Path() + "Help.html")));
    EXPECT_TRUE(PumpUntil([&] { return AdvertRequests() >= 1; }));
}

TEST_F(WindowFixture, WhatTheDesktopCannotOpenIsNamedForTheUserToCopy) {
    // When the opener reports failure, one message dialog names the path so that the user can copy
    // it.
    window->SetCheckedOpener([](const QUrl&) { return false; });  // no browser on this desktop
    window->Widgets().manage.help->click();
    const QString help = QString::fromStdString(folder.Path() + "Help.html");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].type, wt::test::ShownDialog::Type::Message);
    EXPECT_TRUE(dialogs.shown[0].text.contains(help)) << dialogs.shown[0].text.toStdString();
    // One that opens says nothing.
    window->SetCheckedOpener([](const QUrl&) { return true; });
    window->Widgets().manage.help->click();
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(WindowFixture, AboutBoxShowsNameAndOpensTheVendorSite) {
    // The site and the opener are passed in, so a click on the label records the URL here.
    wt::ui::TfAbout about(window.get(), QUrl("http://vendor.test"),
                          [&](const QUrl& url) { opened.push_back(url); });
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(295, 277));
    // WAVETRAP_VERSION is joined to the literal at compile time.
    EXPECT_EQ(about.Title()->text(), "Wavetrap v" WAVETRAP_VERSION) << "the version of the package";
    EXPECT_EQ(about.OkButton()->text(), "Ok");
    about.Label1Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("http://vendor.test"));
    // Clicking Ok closes the box. With delete-on-close set, Qt would then delete an object that
    // lives on the stack.
    about.setAttribute(Qt::WA_DeleteOnClose, false);  // on the stack here
    about.show();
    about.OkButton()->click();
    EXPECT_FALSE(about.isVisible());
}

TEST_F(WindowFixture, NowPlayingLabelScrollsWithTheTimerWhileTheWindowShows) {
    window->Data().Settings().WriteString("WorkingPath", folder.Path() + "Music/");
    ASSERT_TRUE(window->FormCreate());
    window->show();
    // A text that fits its strip stands still; a longer one runs.
    wt::ui::MainWindowTestApi(*window).SetNowPlaying("Station: Song");
    // A text that fits leaves Timer2 stopped and the label at x 0.
    EXPECT_FALSE(window->Widgets().Timer2->isActive());
    EXPECT_EQ(window->Widgets().lNowPlaying->x(), 0);
    wt::ui::MainWindowTestApi(*window).SetNowPlaying("A Station With A Long Name: The Artist - A Song With A Long Title");
    int start = window->Widgets().lNowPlaying->x();
    // The long text has to move more than 3 pixels left while events are pumped, which shows the
    // timer is driving it.
    ASSERT_TRUE(PumpUntil([&] { return window->Widgets().lNowPlaying->x() < start - 3; }));
}

}  // namespace
