// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's widgets. The window builds them (MainWindowLayout.cpp) and its own code names
// them directly; from outside, only tests and the screenshot tool look at them, through
// TForm1::Widgets(). The rest of the program reaches the window through WindowParts.h.
#include <QTreeWidget>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;

namespace wt::ui {

class AdvertStrip;
class RecordingsPage;

struct MainWindowWidgets {
    QTreeWidget* TeTreeView1 = nullptr;   // browse tree
    QTreeWidget* BrowseList = nullptr;    // the Browse list
    QTreeWidget* TeListView1 = nullptr;   // the Downloading list
    QTabWidget* TeSPageControl1 = nullptr;
    // The tree | right-hand groups divider, and the top | Browse and Downloading pages one.
    QSplitter* treeSplitter = nullptr;
    QSplitter* pagesSplitter = nullptr;
    QLineEdit* stationFilter = nullptr;  // above the Browse list
    RecordingsPage* recordings = nullptr;  // the Recordings page
    AdvertStrip* WebBrowser1 = nullptr;
    QToolBar* BrowseBar = nullptr;
    QToolBar* TeToolBar2 = nullptr;       // Downloading toolbar
    QAction* browseBanner = nullptr;      // the banner links at the end of each toolbar
    QAction* downloadBanner = nullptr;
    QMenu* BrowseMenu = nullptr;
    QMenu* TePopupMenu2 = nullptr;        // Downloading menu
    QMenu* TrayMenu = nullptr;
    QSystemTrayIcon* Tray = nullptr;
    QGroupBox* TeGroupBox1 = nullptr;     // Manage
    QGroupBox* TeGroupBox2 = nullptr;     // Statistics
    QLabel* lTotalRippedSongs = nullptr;
    QLabel* lTotalRippedWishedSongs = nullptr;
    QLabel* lTotalGenres = nullptr;
    QLabel* lTotalWishes = nullptr;
    QLabel* lTotalRadioStations = nullptr;
    QLabel* lTotalFavorites = nullptr;
    QLabel* lNowPlaying = nullptr;
    QTimer* Timer1 = nullptr;  // finished rows
    QTimer* Timer2 = nullptr;  // Now Playing label
    QTimer* Timer3 = nullptr;  // silent rows

    // Browse toolbar elements, in bar order.
    struct BrowseBarActions {
        QAction* addToFavorites;
        QAction* dividerAfterAdd;
        QAction* download;
        QAction* downloadAll;
        QAction* deleteStation;
        QAction* deleteAll;
        QAction* deleteFavorite;
        QAction* deleteFavoriteGroup;
        QAction* dividerBeforePlay;
        QAction* play;
        QAction* stopPlaying;
        QAction* saveSong;
        QAction* dividerAfterStop;
    } browseBar{};
    struct DownloadBarActions {
        QAction* stopRipping;
        QAction* stopAll;
        QAction* openFolder;
        QAction* preview;
        QAction* stopPlaying;
        QAction* saveSong;
    } downloadBar{};
    struct MenuActions {
        QAction* download;
        QAction* addToFavorites;
        QAction* deleteFavorite;
        QAction* play;
        QAction* watch;
        QAction* stationsDivider;
        QAction* findStations;
        QAction* importStations;
        QAction* scheduleStation;
        QAction* stopRipping;
        QAction* previewSong;
        QAction* openFolder;
        QAction* recordingOptions;
        QAction* cancelAllRips;
        QAction* trayStopPlaying;
        QAction* traySaveSong;
        QAction* restore;
        QAction* exit;
    } menus{};
    struct ManageButtons {
        QPushButton* manageGenres;
        QPushButton* updateRadioStations;
        QPushButton* setOutputFolder;
        QPushButton* about;
        QPushButton* help;
        QPushButton* updateConfiguration;
        QPushButton* manageWishList;
        QPushButton* findStations;
        QPushButton* scheduleRecordings;
        QPushButton* recordingOptions;
    } manage{};

    // The two roots of the browse tree.
    QTreeWidgetItem* GenresRoot() const { return TeTreeView1->topLevelItem(0); }
    QTreeWidgetItem* FavouritesRoot() const { return TeTreeView1->topLevelItem(1); }
};

}  // namespace wt::ui
