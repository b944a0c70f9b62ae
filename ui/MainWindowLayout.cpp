// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's widgets and their places: the browse tree on the left, the advertisement
// strip and the Statistics and Manage groups on the right, and the Browse / Downloading pages
// across the bottom. Two splitters divide them; the window opens at 752 x 563.
#include "AdvertStrip.h"

#include "CommandIcons.h"
#include "DownloadSweeps.h"
#include "MainWindow.h"
#include "PageWidgets.h"
#include "RecordingsPage.h"
#include "ScrollingLabel.h"
#include "texts/UserTexts.h"

#include <algorithm>

#include <QAction>
#include <QGroupBox>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSizePolicy>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace wt::ui {

namespace {

// The first arrangement, at the window's first size; the tree and the lists may grow from it.
constexpr int kHandle = 2;
// With the handle, the widths add up to the opening width: 225 + 2 + 525 = 752.
constexpr int kTreeWidth = 225;
// With the handle, the heights add up to the opening height: 340 + 2 + 221 = 563.
constexpr int kTreeHeight = 340;
constexpr int kTreeMinimumWidth = 120;
constexpr int kListMinimumHeight = 80;
constexpr int kRightWidth = 525;
constexpr int kAdvertHeight = 62;
// The advert strip's 62 pixels plus a 6-pixel gap put the groups' top at 68; 68 + 272 = 340, so
// the groups end level with the tree.
constexpr int kGroupsTop = 68;
constexpr int kGroupsHeight = 272;
// 291 + 219 = 510 pixels of groups, plus the 2-pixel right margin, leaves 13 of the 525-pixel
// column for the stretch between them.
constexpr int kStatisticsWidth = 291;
constexpr int kManageWidth = 219;
constexpr int kPagesHeight = 221;
// Buttons are centred in the Manage group: (219 - 197) / 2 = 11 pixels from its left edge.
constexpr int kManageButtonWidth = 197;
constexpr int kButtonHeight = 25;

// Returns a copy of base at the given pixel size in bold. A non-empty family is tried first, with
// DejaVu Sans as the fallback where it is missing; an empty family keeps the base font's families.
QFont BoldPixelFont(const QFont& base, int pixels, const QString& family = {}) {
    QFont font = base;
    if (!family.isEmpty()) font.setFamilies({family, QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// The selection stays visible when the view loses focus, in whatever palette the desktop gives.
void KeepSelectionVisible(QAbstractItemView* view) {
    // Only the Inactive highlight roles are changed, copied from the view's own Active ones, so
    // the rest of the palette stays as the desktop set it.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(palette);
}

// Gives list its context menu. The entries that act on the selected rows are greyed while
// nothing is selected (a right click on the empty part of a fresh list), so that a click on
// them is never silently lost.
void UseAsContextMenu(QTreeWidget* list, QMenu* menu, std::initializer_list<QAction*> onSelection) {
    // The lambda keeps a vector, not the initializer_list: the list's backing array ends with the
    // call, while the connection outlives it.
    std::vector<QAction*> actions(onSelection);
    // For a scroll area the requested position is in viewport coordinates, so it is mapped to the
    // screen through the viewport and not through the list.
    QObject::connect(list, &QWidget::customContextMenuRequested, menu, [list, menu, actions](const QPoint& at) {
        const bool any = !list->selectedItems().isEmpty();
        // Only the actions passed in are toggled. Any other entry in the menu keeps whatever state
        // it has, whatever the selection.
        for (QAction* action : actions) action->setEnabled(any);
        menu->popup(list->viewport()->mapToGlobal(at));
    });
}

}  // namespace

// The splitters are created first because the Build methods use them as parents: the tree becomes
// the horizontal splitter's first pane, the right column its second, and the tab pages the
// vertical splitter's second pane. BuildMenusAndTray must follow BuildPages, since it hooks menus
// onto BrowseList and TeListView1.
void TForm1::BuildLayout() {
    setWindowTitle(QString::fromUtf8(texts::kWindowCaption));
    setWindowIcon(ProgramIcon());
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The tree and the lists take what the window gains; the groups keep their size.
    pagesSplitter = new QSplitter(Qt::Vertical, central);
    pagesSplitter->setChildrenCollapsible(false);
    pagesSplitter->setHandleWidth(kHandle);
    treeSplitter = new QSplitter(Qt::Horizontal, pagesSplitter);
    treeSplitter->setChildrenCollapsible(false);
    treeSplitter->setHandleWidth(kHandle);
    layout->addWidget(pagesSplitter);

    BuildTree(treeSplitter);
    BuildAdvertAndGroups(treeSplitter);
    BuildPages(pagesSplitter);
    BuildMenusAndTray();
    // The right column has stretch 0, so extra width goes only to the tree. Extra height is shared
    // 1 to 2: a window 90 pixels taller gives the tree row 30 and the pages 60.
    treeSplitter->setStretchFactor(0, 1);
    treeSplitter->setStretchFactor(1, 0);
    pagesSplitter->setStretchFactor(0, 1);
    pagesSplitter->setStretchFactor(1, 2);
    resize(kClientWidth, kClientHeight);
    // The pane sizes are given after the window's resize, and each pair plus its handle matches
    // the opening size.
    treeSplitter->setSizes({kTreeWidth, kRightWidth});
    pagesSplitter->setSizes({kTreeHeight, kPagesHeight});

    // Timer1 and Timer3 are created with 1-second intervals, but only Timer2 is connected here,
    // and none of the three is started in this method.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setInterval(kNowPlayingTickMs);
    Timer3 = new QTimer(this);
    Timer3->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
}

void TForm1::BuildTree(QWidget* central) {
    // The central parameter here is the horizontal splitter, so this view is its first pane, the
    // one given stretch 1.
    TeTreeView1 = new QTreeWidget(central);
    TeTreeView1->setMinimumSize(kTreeMinimumWidth, kListMinimumHeight);
    TeTreeView1->setHeaderHidden(true);
    TeTreeView1->setAccessibleName(QString::fromUtf8(texts::kTreeName));
    TeTreeView1->setIndentation(27);
    TeTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TeTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TeTreeView1->setIconSize(QSize(16, 16));
    QFont font = TeTreeView1->font();
    font.setPixelSize(13);
    TeTreeView1->setFont(font);
    KeepSelectionVisible(TeTreeView1);

    // The root items keep this order: genres first, then favourites.
    auto* genres = new QTreeWidgetItem(TeTreeView1, {QString::fromUtf8(texts::kGenresRoot)});
    genres->setIcon(0, GenreIcon());
    auto* favourites = new QTreeWidgetItem(TeTreeView1, {QString::fromUtf8(texts::kFavouritesRoot)});
    favourites->setIcon(0, FavoritesIcon());
}

void TForm1::BuildAdvertAndGroups(QWidget* central) {
    // The minimum width equals the column's opening width, so dragging the handle can widen the
    // tree only while the window has width to spare.
    auto* right = new QWidget(central);
    right->setMinimumWidth(kRightWidth);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout spacing is the gap that brings the groups down to y 68: 68 - 62 = 6.
    column->setSpacing(kGroupsTop - kAdvertHeight);
    WebBrowser1 = new AdvertStrip(right);
    WebBrowser1->setFixedHeight(kAdvertHeight);
    WebBrowser1->setFrameShape(QFrame::StyledPanel);
    column->addWidget(WebBrowser1);
    auto* groups = new QHBoxLayout;
    groups->setContentsMargins(0, 0, 2, 0);
    column->addLayout(groups);
    // When the window grows taller than 340 pixels, this stretch keeps the advert and groups at
    // the top of the column.
    column->addStretch(1);

    TeGroupBox2 = new QGroupBox(QString::fromUtf8(texts::kStatistics), right);
    TeGroupBox2->setFixedSize(kStatisticsWidth, kGroupsHeight);
    groups->addWidget(TeGroupBox2);
    // The stretch between the two groups pushes Manage against the column's right margin.
    groups->addStretch(1);
    const QFont statsFont = BoldPixelFont(font(), 11, QStringLiteral("Verdana"));
    int y = 26;
    // Each row sets a caption at x 14 (170 wide) and a value at x 190 (90 wide), both 18 high.
    // Only a visible row moves y down by 30, so a hidden row takes no space.
    auto addRow = [&](const QString& caption, QLabel** value, bool visible = true) {
        auto* label = new QLabel(caption, TeGroupBox2);
        label->setFont(statsFont);
        label->setGeometry(14, y, 170, 18);
        *value = new QLabel(QStringLiteral("0"), TeGroupBox2);
        (*value)->setFont(statsFont);
        (*value)->setGeometry(190, y, 90, 18);
        // A screen reader names the figure by its caption.
        QString name = caption;
        // This expects the caption to end in a colon; an empty caption stays empty.
        name.chop(1);  // the colon
        (*value)->setAccessibleName(name);
        label->setVisible(visible);
        (*value)->setVisible(visible);
        if (visible) y += 30;
    };
    addRow(QString::fromUtf8(texts::kTotalRippedSongs), &lTotalRippedSongs);
    // The wished-songs row lies under the genres row and is hidden.
    int wishedRowY = y + 30;
    addRow(QString::fromUtf8(texts::kTotalGenres), &lTotalGenres);
    {
        int saved = y;
        y = wishedRowY;
        addRow(QString::fromUtf8(texts::kTotalRippedWishedSongs), &lTotalRippedWishedSongs, false);
        y = saved;
    }
    addRow(QString::fromUtf8(texts::kTotalWishes), &lTotalWishes);
    addRow(QString::fromUtf8(texts::kTotalRadioStations), &lTotalRadioStations);
    addRow(QString::fromUtf8(texts::kTotalFavorites), &lTotalFavorites);
    // The rows land at 26, 56, 86, 116 and 146, so this caption sits at y 176.
    auto* nowCaption = new QLabel(QString::fromUtf8(texts::kNowPlaying), TeGroupBox2);
    nowCaption->setFont(statsFont);
    nowCaption->setGeometry(14, y, 100, 18);
    nowPlayingStrip_ = new QWidget(TeGroupBox2);
    // The strip starts 4 pixels above the caption, so the 25-pixel strip's middle lines up with
    // it; its right edge is at x 277, inside the 291-pixel group.
    nowPlayingStrip_->setGeometry(100, y - 4, 177, 25);
    // The label moves a pixel every 10 ms: an opaque strip keeps each move's repaint inside
    // the strip instead of the whole group behind it.
    nowPlayingStrip_->setAutoFillBackground(true);
    lNowPlaying = new ScrollingLabel(QString::fromUtf8(texts::kNoStationSelected), nowPlayingStrip_);
    lNowPlaying->setFont(BoldPixelFont(font(), 11));
    lNowPlaying->setAccessibleName(QString::fromUtf8(texts::kNowPlayingName));
    lNowPlaying->adjustSize();
    // Centres the label vertically in the 25-pixel strip. A label 15 high sits at y 5.
    lNowPlaying->move(0, (25 - lNowPlaying->height()) / 2);

    TeGroupBox1 = new QGroupBox(QString::fromUtf8(texts::kManage), right);
    TeGroupBox1->setFixedSize(kManageWidth, kGroupsHeight);
    groups->addWidget(TeGroupBox1);
    // These starting positions are provisional. Ten buttons at 27-pixel steps would reach 24 + 270
    // = 294, past the 272-pixel group, so StackManageButtons repacks the visible ones.
    int buttonY = 24;
    auto addButton = [&](const QString& caption) {
        auto* button = new QPushButton(caption, TeGroupBox1);
        button->setAccessibleName(caption);
        button->setGeometry((kManageWidth - kManageButtonWidth) / 2, buttonY, kManageButtonWidth,
                            kButtonHeight);
        buttonY += kButtonHeight + 2;
        return button;
    };
    manage.manageGenres = addButton(QString::fromUtf8(texts::kManageGenres));
    manage.updateRadioStations = addButton(QString::fromUtf8(texts::kUpdateRadioStations));
    manage.findStations = addButton(QString::fromUtf8(texts::kFindStations));
    manage.setOutputFolder = addButton(QString::fromUtf8(texts::kSetOutputFolder));
    manage.about = addButton(QString::fromUtf8(texts::kAbout));
    manage.help = addButton(QString::fromUtf8(texts::kHelp));
    manage.updateConfiguration = addButton(QString::fromUtf8(texts::kUpdateConfiguration));
    manage.manageWishList = addButton(QString::fromUtf8(texts::kManageWishList));
    manage.scheduleRecordings = addButton(QString::fromUtf8(texts::kScheduleRecordings));
    manage.recordingOptions = addButton(QString::fromUtf8(texts::kRecordingOptions));
    // The buttons are hidden before stacking so they leave no gaps. A later show or hide needs
    // another StackManageButtons call to repack.
    manage.scheduleRecordings->hide();
    manage.updateConfiguration->hide();
    manage.manageWishList->hide();
    manage.findStations->hide();
    StackManageButtons();
}

// Takes the group's direct child buttons in creation order and places each one not hidden.
// isHidden reflects an explicit hide even before the window is shown, where isVisible would be
// false for every button. The step is 27 until the buttons would overflow. With ten shown it is
// (272 - 24 - 4) / 10 = 24, and each button shrinks to 23 pixels high. The early return keeps an
// empty list from dividing by zero.
void TForm1::StackManageButtons() {
    constexpr int kFirstButtonY = 24;
    QList<QPushButton*> shown;
    for (QPushButton* button : TeGroupBox1->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!button->isHidden()) shown << button;
    if (shown.isEmpty()) return;
    const int step = std::min(kButtonHeight + 2, (kGroupsHeight - kFirstButtonY - 4) / int(shown.size()));
    int y = kFirstButtonY;
    for (QPushButton* button : shown) {
        button->setGeometry((kManageWidth - kManageButtonWidth) / 2, y, kManageButtonWidth,
                            std::min(kButtonHeight, step - 1));
        y += step;
    }
}

// Tabs are Browse, Downloading, Recordings, in that order. The rip commands move from Browse to
// Downloading with currentIndex() + 1, which relies on Downloading coming right after Browse.
void TForm1::BuildPages(QWidget* central) {
    TeSPageControl1 = new QTabWidget(central);
    TeSPageControl1->setAccessibleName(QString::fromUtf8(texts::kPagesName));
    // The pages are created without a parent; addTab reparents them to the tab widget.
    auto* browse = new QWidget;
    auto* downloading = new QWidget;
    TeSPageControl1->addTab(browse, QString::fromUtf8(texts::kBrowse));
    TeSPageControl1->addTab(downloading, QString::fromUtf8(texts::kDownloading));
    BuildBrowsePage(browse);
    BuildDownloadPage(downloading);
    // The page's three callbacks play a recording, stop playback, and open a folder, each through
    // the window's own methods.
    recordings = new RecordingsPage(
        dialogs_, {[this](const Recording& song) { PlayRecording(song); }, [this] { TeSpeedButton8Click(); },
                    [this](const QUrl& folder) { OpenUrl(folder); }});
    TeSPageControl1->addTab(recordings, QString::fromUtf8(texts::kRecordings));
}

// The banner is added as the toolbar's last widget. Its Expanding policy takes up the leftover
// width, and the right alignment pins the text to the bar's end. Its events go to this window's
// event filter, and the object name is how the label can be recognised there.
QAction* TForm1::AddBanner(QToolBar* bar) {
    auto* banner = new QLabel(QString::fromUtf8(texts::kBannerCaption), bar);
    QFont font = banner->font();
    font.setBold(true);
    banner->setFont(font);
    banner->setCursor(Qt::PointingHandCursor);
    banner->setForegroundRole(QPalette::Link);
    banner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    banner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    banner->setContentsMargins(0, 0, 8, 0);
    banner->setObjectName(QStringLiteral("banner"));
    banner->installEventFilter(this);
    return bar->addWidget(banner);
}

void TForm1::BuildBrowsePage(QWidget* page) {
    BrowseBar = NewToolBar(page);
    auto& b = browseBar;
    // The numbers passed with each button match the icon numbers the menus use for the same
    // commands: 1 download, 5 play, 4 stop playing, 10 save.
    b.addToFavorites = AddBarButton(BrowseBar, 0, QString::fromUtf8(texts::kAddToFavorites));
    b.dividerAfterAdd = BrowseBar->addSeparator();
    b.download = AddBarButton(BrowseBar, 1, QString::fromUtf8(texts::kDownloadThisStation));
    b.downloadAll = AddBarButton(BrowseBar, 7, QString::fromUtf8(texts::kDownloadAll));
    b.deleteStation = AddBarButton(BrowseBar, 2, QString::fromUtf8(texts::kDeleteTheStation));
    b.deleteAll = AddBarButton(BrowseBar, 3, QString::fromUtf8(texts::kDeleteAll));
    // The favourite deletions reuse the icons of the station deletions.
    b.deleteFavorite = AddBarButton(BrowseBar, 2, QString::fromUtf8(texts::kDeleteThisFavorite));
    b.deleteFavoriteGroup =
        AddBarButton(BrowseBar, 3, QString::fromUtf8(texts::kDeleteFavoriteGroup));
    b.dividerBeforePlay = BrowseBar->addSeparator();
    b.play = AddBarButton(BrowseBar, 5, QString::fromUtf8(texts::kPlayCurrentStation));
    b.stopPlaying = AddBarButton(BrowseBar, 4, QString::fromUtf8(texts::kStopPlayingHint));
    b.saveSong = AddBarButton(BrowseBar, 10, QString::fromUtf8(texts::kSaveThisSong));
    b.dividerAfterStop = BrowseBar->addSeparator();
    browseBanner = AddBanner(BrowseBar);

    // LayOutListPage places the filter between the toolbar and the list. The download-all command
    // skips rows the filter has hidden.
    stationFilter = new QLineEdit(page);
    stationFilter->setPlaceholderText(QString::fromUtf8(texts::kStationFilterPlaceholder));
    stationFilter->setAccessibleName(QString::fromUtf8(texts::kStationFilterName));
    stationFilter->setToolTip(QString::fromUtf8(texts::kStationFilterHint));
    stationFilter->setClearButtonEnabled(true);

    BrowseList = NewReportList(page, {QString::fromUtf8(texts::kRadioStationColumn),
                                      QString::fromUtf8(texts::kBitRateColumn)});
    BrowseList->setColumnWidth(0, 250);
    BrowseList->setAccessibleName(QString::fromUtf8(texts::kStationsListName));

    LayOutListPage(page, BrowseBar, stationFilter, BrowseList);
}

void TForm1::BuildDownloadPage(QWidget* page) {
    TeToolBar2 = NewToolBar(page);
    auto& d = downloadBar;
    d.stopRipping = AddBarButton(TeToolBar2, 2, QString::fromUtf8(texts::kStopRippingHint));
    d.stopAll = AddBarButton(TeToolBar2, 3, QString::fromUtf8(texts::kStopAllStations));
    d.openFolder = AddBarButton(TeToolBar2, 6, QString::fromUtf8(texts::kOpenContainingFolder));
    TeToolBar2->addSeparator();
    d.preview = AddBarButton(TeToolBar2, 5, QString::fromUtf8(texts::kPreviewThisSongHint));
    d.stopPlaying = AddBarButton(TeToolBar2, 4, QString::fromUtf8(texts::kStopPlayingHint));
    d.saveSong = AddBarButton(TeToolBar2, 10, QString::fromUtf8(texts::kSaveThisSong));
    downloadBanner = AddBanner(TeToolBar2);

    TeListView1 = NewReportList(
        page, {QString::fromUtf8(texts::kRadioStationColumn), QString::fromUtf8(texts::kBitRateColumn),
               QString::fromUtf8(texts::kStatusColumn), QString::fromUtf8(texts::kRippedColumn),
               QString::fromUtf8(texts::kSongNameColumn), QString::fromUtf8(texts::kDownloadedColumn)});
    TeListView1->setAccessibleName(QString::fromUtf8(texts::kRipsListName));
    // Wide enough for "Reconnecting..." and for a scheduled rip's "Ripping · Scheduled until
    // HH:MM"; longer texts show whole in a tooltip.
    const int widths[] = {165, 55, 240, 50, 150, 85};
    for (int i = 0; i < 6; ++i) TeListView1->setColumnWidth(i, widths[i]);

    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(TeToolBar2);
    // The list takes the page's stretch, so the toolbar keeps its height.
    column->addWidget(TeListView1, 1);
}

void TForm1::BuildMenusAndTray() {
    // Converts the plain numbers below to CommandImage values for CommandIcon.
    auto icon = [](int image) { return CommandIcon(static_cast<CommandImage>(image)); };
    BrowseMenu = new QMenu(this);
    menus.download = BrowseMenu->addAction(icon(1), QString::fromUtf8(texts::kDownloadMenu));
    menus.addToFavorites = BrowseMenu->addAction(icon(0), QString::fromUtf8(texts::kAddToFavorites));
    menus.deleteFavorite = BrowseMenu->addAction(icon(2), QString::fromUtf8(texts::kDeleteFavoriteMenu));
    menus.play = BrowseMenu->addAction(icon(5), QString::fromUtf8(texts::kPlayMenu));
    menus.watch = BrowseMenu->addAction(QString::fromUtf8(texts::kWatchForWishesMenu));
    menus.scheduleStation = BrowseMenu->addAction(QString::fromUtf8(texts::kScheduleRecordingMenu));
    // This entry stays in the selection-driven list below, so its enabled state still follows the
    // selection while it is hidden.
    menus.scheduleStation->setVisible(false);
    menus.stationsDivider = BrowseMenu->addSeparator();
    menus.findStations = BrowseMenu->addAction(QString::fromUtf8(texts::kFindStationsMenu));
    menus.importStations = BrowseMenu->addAction(QString::fromUtf8(texts::kImportStationsMenu));
    // Shown once the program has given them their work.
    for (QAction* action : {menus.stationsDivider, menus.findStations, menus.importStations})
        action->setVisible(false);
    menus.deleteFavorite->setVisible(false);
    // The find and import entries are not in this list, so they never depend on a selection.
    UseAsContextMenu(BrowseList, BrowseMenu,
                     {menus.download, menus.addToFavorites, menus.deleteFavorite, menus.play, menus.watch,
                      menus.scheduleStation});

    TePopupMenu2 = new QMenu(this);
    menus.stopRipping = TePopupMenu2->addAction(icon(2), QString::fromUtf8(texts::kStopRippingMenu));
    menus.previewSong = TePopupMenu2->addAction(icon(5), QString::fromUtf8(texts::kPreviewThisSongMenu));
    menus.openFolder = TePopupMenu2->addAction(icon(6), QString::fromUtf8(texts::kOpenFolderMenu));
    TePopupMenu2->addSeparator();
    menus.recordingOptions = TePopupMenu2->addAction(QString::fromUtf8(texts::kRecordingOptionsMenu));
    // Recording options is left out of the list, so it stays usable with no rip selected.
    UseAsContextMenu(TeListView1, TePopupMenu2, {menus.stopRipping, menus.previewSong, menus.openFolder});

    TrayMenu = new QMenu(this);
    menus.cancelAllRips = TrayMenu->addAction(icon(3), QString::fromUtf8(texts::kCancelAllRips));
    menus.trayStopPlaying = TrayMenu->addAction(icon(4), QString::fromUtf8(texts::kStopPlayingMenu));
    menus.traySaveSong = TrayMenu->addAction(icon(10), QString::fromUtf8(texts::kSaveThisSong));
    TrayMenu->addSeparator();
    menus.restore = TrayMenu->addAction(icon(8), QString::fromUtf8(texts::kRestore));
    menus.exit = TrayMenu->addAction(icon(9), QString::fromUtf8(texts::kExit));

    Tray = new QSystemTrayIcon(ProgramIcon(), this);
    Tray->setToolTip(QString::fromUtf8(texts::kWindowCaption));
    Tray->setContextMenu(TrayMenu);
    // A single click or a double click on the tray icon calls CustomItem3Click. Other activation
    // reasons, such as a context click, are left to the tray's context menu or ignored.
    connect(Tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) CustomItem3Click();
    });
}

}  // namespace wt::ui
