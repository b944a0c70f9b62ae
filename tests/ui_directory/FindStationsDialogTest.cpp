// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "DirectoryFixtures.h"
#include "WindowTestSupport.h"
#include "ui/directory/FindStationsDialog.h"
#include "LoopbackHttpServer.h"
#include "TempFolder.h"
#include "catalogue/StationCatalogue.h"
#include "directory/RadioBrowserClient.h"
#include "net/HttpClient.h"
#include "settings/zIniData.h"

namespace wt {
namespace {

using test::LoopbackHttpServer;
using test::ScriptedResponse;

// Pumps events until the condition holds, for at most 10 seconds by default, and reports whether
// it held.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) { return test::PumpUntil(done, ms); }

// Discovery must not reach the real name system from a test.
HostLookup NoLookup() {
    // Both callbacks answer with nothing for any input, so every host lookup comes back empty.
    HostLookup lookup;
    lookup.addresses = [](const std::string&) { return std::vector<std::string>{}; };
    lookup.nameOf = [](const std::string&) { return std::string(); };
    return lookup;
}

// The members are built in declaration order. folder must come before catalogue, because the
// catalogue is constructed from folder.Path(). The server answers every request with the
// stations.json fixture, whatever filters are asked for.
class FindStationsTest : public ::testing::Test {
protected:
    FindStationsTest() : catalogue(folder.Path()) {
        settings.SetFileName((folder / "cfg.dat").string());
        catalogue.Open();
        server.SetHandler([](const test::RecordedRequest&) {
            return ScriptedResponse::Ok(testing::FixtureText("stations.json"), "application/json");
        });
        settings.WriteString(setting::kDirectoryServers, server.Url(""));
    }
    // Runs before the members are destroyed, in reverse declaration order.
    ~FindStationsTest() override { settings.SetActive(false); }

    // Each call builds a new dialog from the fixture's current blackList, so tests set blackList
    // before calling Open.
    std::unique_ptr<ui::FindStationsDialog> Open() {
        auto dialog = std::make_unique<ui::FindStationsDialog>(nullptr, catalogue, blackList, settings, http, NoLookup());
        dialog->show();
        // Makes the dialog the active window so keyboard input in the tests goes to it.
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }
    // Searches with Enter in the name box and waits for the answer.
    static void SearchFor(ui::FindStationsDialog& dialog, const QString& name) {
        dialog.nameEdit->setFocus();
        dialog.nameEdit->setText(name);
        QTest::keyClick(dialog.nameEdit, Qt::Key_Return);
        // The search must already be running right after Enter. It is then waited on until it
        // ends.
        ASSERT_TRUE(dialog.Searching());
        ASSERT_TRUE(WaitFor([&] { return !dialog.Searching(); }));
    }
    // Returns the first row whose name column matches exactly, or nullptr when none does.
    static QTreeWidgetItem* Row(ui::FindStationsDialog& dialog, const QString& name) {
        const auto found = dialog.results->findItems(name, Qt::MatchExactly, ui::kNameColumn);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Collects one column's texts in the order currently shown.
    static QStringList Column(ui::FindStationsDialog& dialog, int column) {
        QStringList values;
        for (int i = 0; i < dialog.results->topLevelItemCount(); ++i)
            values << dialog.results->topLevelItem(i)->text(column);
        return values;
    }

    test::TempFolder folder;
    TzIniData settings;
    StationCatalogue catalogue;
    std::vector<std::string> blackList;
    net::HttpClient http;
    LoopbackHttpServer server;
};

TEST_F(FindStationsTest, EnterSearchesAndTheResultsSortByEveryColumn) {
    auto dialog = Open();
    dialog->tagEdit->setText("jazz");
    dialog->codecBox->setCurrentText("MP3");
    dialog->minBitRateBox->setValue(64);
    // The request target shows the name trimmed to "Lounge". It also shows the fixed parameters:
    // hidebroken, votes in reverse order, and the limit of 500.
    SearchFor(*dialog, "  Lounge ");
    EXPECT_EQ(dialog->status->text(), "Found 11 stations.");
    ASSERT_EQ(server.RequestCount(), 1u);
    const auto request = server.Requests()[0];
    EXPECT_EQ(request.target,
              "/json/stations/search?name=Lounge&tag=jazz&codec=MP3&bitrateMin=64&hidebroken=true&order=votes"
              "&reverse=true&limit=500");
    EXPECT_EQ(request.Header("User-Agent"), DirectoryUserAgent());

    // Most votes first, as the directory sends them; then by bit rate as numbers, not as text.
    EXPECT_EQ(Column(*dialog, ui::kNameColumn).front(), "HLS News");
    // Sorted as numbers, the fixture's -5 comes first, 34400400 last, and 192 just before it.
    dialog->results->sortByColumn(ui::kBitRateColumn, Qt::AscendingOrder);
    const QStringList rates = Column(*dialog, ui::kBitRateColumn);
    EXPECT_EQ(rates.front(), "-5");
    EXPECT_EQ(rates.back(), "34400400");
    EXPECT_EQ(rates[rates.size() - 2], "192");
    dialog->results->sortByColumn(ui::kNameColumn, Qt::AscendingOrder);
    EXPECT_EQ(Column(*dialog, ui::kNameColumn).front(), "Bare Minimum");
    dialog->results->sortByColumn(ui::kCountryColumn, Qt::DescendingOrder);
    EXPECT_EQ(Column(*dialog, ui::kCountryColumn).front(), "Germany");

    // An HLS station is marked as such and can be chosen like any other.
    QTreeWidgetItem* hls = Row(*dialog, "HLS News");
    ASSERT_NE(hls, nullptr);
    // The HLS station's codec text gets " (HLS)" appended. An empty tooltip means nothing is wrong
    // with the row.
    EXPECT_EQ(hls->text(ui::kCodecColumn), "AAC (HLS)");
    EXPECT_TRUE(hls->toolTip(ui::kNameColumn).isEmpty());
    // What cannot be recorded is marked and says why, and cannot be chosen, with the mouse or
    // with Ctrl+A.
    QTreeWidgetItem* tooLong = Row(*dialog, "Long Address");
    ASSERT_NE(tooLong, nullptr);
    EXPECT_TRUE(tooLong->toolTip(ui::kNameColumn).contains("at most 200"));
    dialog->show();
    // A click on the unrecordable row leaves it unselected, while the same click on HLS News
    // selects it.
    QTest::mouseClick(dialog->results->viewport(), Qt::LeftButton, {}, dialog->results->visualItemRect(tooLong).center());
    EXPECT_FALSE(tooLong->isSelected());
    QTest::mouseClick(dialog->results->viewport(), Qt::LeftButton, {}, dialog->results->visualItemRect(hls).center());
    EXPECT_TRUE(hls->isSelected());
    dialog->results->setFocus();
    QTest::keyClick(dialog->results, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(tooLong->isSelected());
    // Ctrl+A selects the recordable rows, still leaves out "Long Address", and rows that can be
    // added carry no tooltip.
    EXPECT_TRUE(Row(*dialog, "Jazz Lounge")->isSelected());
    EXPECT_TRUE(Row(*dialog, "Jazz Lounge")->toolTip(ui::kNameColumn).isEmpty());
    // The non-ASCII name must arrive intact from the UTF-8 JSON.
    EXPECT_NE(Row(*dialog, "R\u00e1dio A\u00e7\u00e3o \u2615 \u00d1and\u00fa"), nullptr);
}

TEST_F(FindStationsTest, AddingSkipsKnownAndBlacklistedStationsAsAnUpdateDoes) {
    // This existing station's title differs from the fixture's, yet the fixture's row at the same
    // address is flagged as already in the catalogue.
    catalogue.AddStation({0, "Old", "Already here", 64, "http://127.0.0.1:8000/acao"});
    // The entry "Bogus" keeps out "Bogus Rate", so a blacklist entry need not equal the whole
    // title.
    blackList = {"Bogus"};
    auto dialog = Open();
    SearchFor(*dialog, "");
    EXPECT_TRUE(Row(*dialog, "R\u00e1dio A\u00e7\u00e3o \u2615 \u00d1and\u00fa")->toolTip(0).endsWith("already in the catalogue."));

    // The genre box offers the selected stations' tags, the first one chosen, then the catalogue's genres.
    Row(*dialog, "Jazz Lounge")->setSelected(true);
    // The box lists the first selected station's tags in order, with "jazz" chosen and "smooth
    // jazz" at index 1. The catalogue's genre "Old" follows them.
    EXPECT_EQ(dialog->genreBox->currentText(), "jazz");
    EXPECT_EQ(dialog->genreBox->findText("smooth jazz"), 1);
    EXPECT_GE(dialog->genreBox->findText("Old"), 0);
    for (const char* name : {"Jazz Lounge (mirror)", "R\u00e1dio A\u00e7\u00e3o \u2615 \u00d1and\u00fa", "Bogus Rate",
                             "Secure AAC+"})
        Row(*dialog, QString::fromUtf8(name))->setSelected(true);
    dialog->genreBox->setFocus();
    dialog->genreBox->lineEdit()->selectAll();
    // Select-all followed by typing replaces the proposed genre with "My Finds".
    QTest::keyClicks(dialog->genreBox->lineEdit(), "My Finds");
    QTest::keyClick(dialog->genreBox->lineEdit(), Qt::Key_Return);  // Enter in the genre box adds

    EXPECT_TRUE(dialog->AddedAny());
    // Five stations were selected. Jazz Lounge and Secure AAC+ are added. The mirror and the Rádio
    // station count as known, so the mirror evidently matches the station just added in the same
    // batch. Bogus Rate is blacklisted.
    EXPECT_EQ(dialog->status->text(),
              "Added 2 of 5 stations.\n"
              "Skipped 2 stations already in the catalogue.\n"
              "Skipped 1 station on the blacklist.");
    std::vector<StationRecord> stations;
    // Stations come back with the existing one first, then the new ones with IDs 2 and 3.
    catalogue.ForEachStation([&](const StationRecord& s) { stations.push_back(s); });
    ASSERT_EQ(stations.size(), 3u);
    // Added in the order shown, most votes first: Jazz Lounge (512) before Secure AAC+ (60).
    EXPECT_EQ(stations[1].ID, 2);
    EXPECT_EQ(stations[1].Title, "Jazz Lounge");
    EXPECT_EQ(stations[1].Genre, "My Finds");
    EXPECT_EQ(stations[1].URL, "http://127.0.0.1:8000/jazz");  // the resolved stream, not the .pls
    EXPECT_EQ(stations[1].BitRate, 128);
    EXPECT_EQ(stations[2].ID, 3);
    EXPECT_EQ(stations[2].Title, "Secure AAC+");

    // Adding the same again adds nothing.
    dialog->AddSelected();
    // All four non-blacklisted selections are now known, so nothing is added and the catalogue
    // stays at 3.
    EXPECT_TRUE(dialog->status->text().startsWith("Added 0 of 5 stations.\nSkipped 4 stations already in the catalogue."));
    EXPECT_EQ(catalogue.StationCount(), 3);

    dialog->results->clearSelection();
    dialog->AddSelected();
    // With no selection the status only asks for one.
    EXPECT_EQ(dialog->status->text(), "Select the stations to add.");
}

TEST_F(FindStationsTest, AFullAnswerSaysThatTheSearchShouldBeNarrowed) {
    // Builds exactly 500 entries, each with just a name and a URL. That matches the request's
    // limit of 500.
    std::string answer = "[";
    for (int i = 0; i < 500; ++i)
        answer += (i ? "," : "") + std::string(R"({"name":"S)") + std::to_string(i) + R"(","url":"http://127.0.0.1/)" +
                  std::to_string(i) + R"("})";
    answer += "]";
    server.SetHandler([&](const test::RecordedRequest&) { return ScriptedResponse::Ok(answer, "application/json"); });
    auto dialog = Open();
    SearchFor(*dialog, "s");
    EXPECT_EQ(dialog->results->topLevelItemCount(), 500);
    // An answer as large as the limit makes the status say the list was cut to the top-voted
    // stations.
    EXPECT_EQ(dialog->status->text(), "Found the 500 stations with the most votes; narrow the search to see others.");
}

TEST_F(FindStationsTest, ServersFailOverAndTotalFailureIsShownAsTheReason) {
    LoopbackHttpServer unavailable;
    unavailable.SetHandler([](const test::RecordedRequest&) { return ScriptedResponse::Status(503, "Service Unavailable"); });
    // The first server refuses the connection. The search moves on to the working server and shows
    // its 11 stations.
    settings.WriteString(setting::kDirectoryServers, testing::RefusingServer() + "\r\n" + server.Url("") + "\r\n");
    {
        auto dialog = Open();
        SearchFor(*dialog, "jazz");
        EXPECT_EQ(dialog->results->topLevelItemCount(), 11);
    }
    // Now both servers fail. The status starts with the failure and includes the last server's
    // 503, no rows are left, and the buttons return to their idle state.
    settings.WriteString(setting::kDirectoryServers, testing::RefusingServer() + "\r\n" + unavailable.Url("") + "\r\n");
    auto dialog = Open();
    SearchFor(*dialog, "jazz");
    EXPECT_TRUE(dialog->status->text().startsWith("No station directory server answered.")) << dialog->status->text().toStdString();
    EXPECT_TRUE(dialog->status->text().contains("503"));
    EXPECT_EQ(dialog->results->topLevelItemCount(), 0);
    EXPECT_TRUE(dialog->searchButton->isEnabled());
    EXPECT_FALSE(dialog->stopButton->isEnabled());
}

TEST_F(FindStationsTest, EscStopsARunningSearchAndOnlyThenClosesTheDialog) {
    LoopbackHttpServer stalled;
    ScriptedResponse stall;
    // The stalled server never sends a response head, so the search stays open until it is
    // stopped.
    stall.stallBeforeHead = true;
    stalled.SetHandler([stall](const test::RecordedRequest&) { return stall; });
    settings.WriteString(setting::kDirectoryServers, stalled.Url("") + "\r\n" + server.Url(""));
    auto dialog = Open();
    dialog->StartSearch();
    ASSERT_TRUE(stalled.WaitForRequestCount(1, 5000));
    QApplication::processEvents();
    EXPECT_TRUE(dialog->Searching());
    EXPECT_EQ(dialog->status->text(), "Searching...");
    EXPECT_FALSE(dialog->searchButton->isEnabled());

    // The first Esc only stops the search, and the dialog stays open.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->Searching());
    EXPECT_EQ(dialog->status->text(), "Search stopped.");
    EXPECT_TRUE(dialog->isVisible());
    // The stopped search never tries the next server and never fills the list.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(dialog->results->topLevelItemCount(), 0);
    EXPECT_EQ(dialog->status->text(), "Search stopped.");

    // With no search running, Esc closes the dialog as Rejected.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Lets the held request finish before the local servers are destroyed at the end of the test.
    stalled.ReleaseStalls();
}

TEST_F(FindStationsTest, ClosingDuringASearchEndsItsThread) {
    LoopbackHttpServer stalled;
    ScriptedResponse stall;
    stall.stallBeforeHead = true;
    stalled.SetHandler([stall](const test::RecordedRequest&) { return stall; });
    settings.WriteString(setting::kDirectoryServers, stalled.Url(""));
    QElapsedTimer timer;
    {
        auto dialog = Open();
        dialog->StartSearch();
        ASSERT_TRUE(stalled.WaitForRequestCount(1, 5000));
        // Close hides the dialog and ends the search at once, even while the server is still
        // stalling.
        dialog->closeButton->click();  // "Close" closes at once, search or not
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->Searching());
        timer.start();
    }  // the destructor joins the stopped search
    // Destroying the dialog must return within 3 seconds, even though the server still holds the
    // request.
    EXPECT_LT(timer.elapsed(), 3000);
    stalled.ReleaseStalls();
}

TEST_F(FindStationsTest, EveryControlIsNamedByTheTextShownForIt) {
    auto dialog = Open();
    // Every button must have non-empty text and an accessible name equal to that text.
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_FALSE(button->text().isEmpty());
        EXPECT_EQ(button->accessibleName(), button->text());
    }
    std::map<QWidget*, QString> labelled;
    // Every label's accessible name is its text. A label with a buddy also records its text for
    // that widget.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        EXPECT_EQ(label->accessibleName(), label->text());
        if (label->buddy()) labelled[label->buddy()] = label->text();
    }
    const QWidget* fields[] = {dialog->nameEdit, dialog->tagEdit,   dialog->countryEdit, dialog->languageEdit,
                               dialog->codecBox, dialog->minBitRateBox, dialog->results, dialog->genreBox};
    for (const QWidget* field : fields) {
        // The map is keyed by non-const QWidget*, so the const pointer has to be cast before the
        // lookup.
        QWidget* w = const_cast<QWidget*>(field);
        ASSERT_TRUE(labelled.contains(w)) << w->metaObject()->className();
        EXPECT_EQ(w->accessibleName(), labelled[w]);
    }
    // The spin box is named by its label, "Minimum bit rate:".
    EXPECT_EQ(labelled[dialog->minBitRateBox], "Minimum bit rate:");
}

}  // namespace
}  // namespace wt
