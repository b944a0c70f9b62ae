// SPDX-License-Identifier: GPL-3.0-or-later
// The station filter on a large catalogue: how long each keystroke in the filter takes until
// the Browse list has been hidden, laid out and painted again.
//
// The catalogue holds STATIONS stations over 40 genres; the Genres branch lists them all, and
// words are typed into the filter key by key, then erased key by key. Each keystroke's time
// runs from the key event to the end of the repaint it causes.
//
// Usage: wt_bench_filter_keystrokes [stations]
#include "MainWindow.h"
#include "UserDialogs.h"

#include "catalogue/StationCatalogue.h"
#include "catalogue/zDataset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Answers every question No, drops every message and cancels every folder or text prompt, so no
// dialog can hold up the offscreen run.
class SilentDialogs : public wt::ui::UserDialogs {
public:
    bool AskYesNo(QWidget*, wt::ui::MessageKind, const QString&, const QString&) override { return false; }
    void ShowMessage(QWidget*, wt::ui::MessageKind, const QString&, const QString&) override {}
    std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QString> InputText(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
};

// Titles join two of these ten words, so each typed word matches a predictable share of the
// stations.
const char* const kWords[] = {"Rock", "Jazz", "Radio", "FM", "Classic", "Lounge", "News", "Hits", "Metal", "Chill"};

// Adds all stations inside one bulk change, finished before the catalogue closes. Station i gets
// genre i%40 and the title kWords[i%10], kWords[(i/10)%10], i. For example, i=123 gives "Genre 3"
// and "FM Radio 123".
void FillCatalogue(const std::string& folder, int stations) {
    wt::StationCatalogue catalogue(folder);
    catalogue.Open();
    {
        wt::TzBulkChange bulk(catalogue.Dataset());
        for (int i = 0; i < stations; ++i) {
            wt::StationRecord station;
            station.Genre = "Genre " + std::to_string(i % 40);
            station.Title = std::string(kWords[i % 10]) + " " + kWords[(i / 10) % 10] + " " + std::to_string(i);
            station.BitRate = 128;
            station.URL = "http://stream" + std::to_string(i) + ".example.net:8000/live";
            catalogue.AddStation(station);
        }
        bulk.Finish();
    }
    catalogue.Close();
}

struct Figures {
    double median = 0, worst = 0;
};

// Sorts its own copy. The median is the element at size/2, so with 4 values it is index 2, the
// upper middle.
Figures Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const int stations = argc > 1 ? std::atoi(argv[1]) : 50000;
    // Must be set before QApplication is built, so the window needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    char pattern[] = "/tmp/wt-bench-filter-XXXXXX";
    // The trailing slash matters because file and folder names are appended straight onto this
    // string.
    const std::string folder = std::string(mkdtemp(pattern)) + "/";
    FillCatalogue(folder, stations);
    SilentDialogs dialogs;
    {
        wt::ui::TForm1 window(dialogs, folder);
        // The working path lies inside the temporary folder that is removed at the end.
        window.Data().Settings().WriteString("WorkingPath", folder + "Wavetrap Music/");
        if (!window.FormCreate()) return 1;
        window.show();
        window.FormActivate();
        QTreeWidget* list = window.Widgets().BrowseList;
        QLineEdit* filter = window.Widgets().stationFilter;

        QElapsedTimer timer;
        timer.start();
        // The listing time covers selecting the Genres branch plus handling every event that
        // causes.
        window.Widgets().TeTreeView1->setCurrentItem(window.Widgets().GenresRoot());
        QCoreApplication::processEvents();
        const double listMs = timer.nsecsElapsed() / 1e6;

        // Focus goes to the filter, as a user's typing would give it.
        filter->setFocus();
        std::vector<double> typing, erasing;
        // "zzzz" uses a letter found in no generated title or genre.
        for (const char* text : {"rock fm 1", "stream4", "zzzz"}) {
            for (const char* c = text; *c; ++c) {
                timer.restart();
                // processEvents handles the key and the hiding it triggers. repaint() then paints
                // synchronously, so the timed span reaches the end of painting.
                QTest::keyClick(filter, *c);
                QCoreApplication::processEvents();
                list->viewport()->repaint();
                typing.push_back(timer.nsecsElapsed() / 1e6);
            }
            int shown = 0;
            // Counts the top-level rows that are not hidden after the last key of this text.
            for (int i = 0; i < list->topLevelItemCount(); ++i) shown += list->topLevelItem(i)->isHidden() ? 0 : 1;
            std::printf("  \"%s\": %d of %d rows shown\n", text, shown, list->topLevelItemCount());
            // Erases one Backspace at a time until the filter is empty, timing each key on its
            // own.
            while (!filter->text().isEmpty()) {
                timer.restart();
                QTest::keyClick(filter, Qt::Key_Backspace);
                QCoreApplication::processEvents();
                list->viewport()->repaint();
                erasing.push_back(timer.nsecsElapsed() / 1e6);
            }
        }
        const Figures typed = Summarise(typing), erased = Summarise(erasing);
        std::printf("stations %d, listing them all %.0f ms\n", stations, listMs);
        std::printf("typing:  %zu keystrokes, median %.1f ms, worst %.1f ms\n", typing.size(), typed.median, typed.worst);
        std::printf("erasing: %zu keystrokes, median %.1f ms, worst %.1f ms\n", erasing.size(), erased.median, erased.worst);
    }
    // The folder is removed only after the window's scope has ended, so the window has been
    // destroyed first.
    std::filesystem::remove_all(folder);
    return 0;
}
