// SPDX-License-Identifier: GPL-3.0-or-later
// The browse tree: genres and favourite groups, and what selecting a node lists.
#include "CommandIcons.h"
#include "MainWindow.h"
#include "settings/SettingNames.h"
#include "NetListItem.h"
#include "StationFilter.h"

#include "platform/StringList.h"
#include "texts/UserTexts.h"

#include <QAction>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>

namespace wt::ui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Rebuilds the Genres branch from scratch: takeChildren detaches the old nodes and qDeleteAll
// frees them, then the refreshed genre list adds one node per genre, all sharing one icon.
void TForm1::LoadGenres() {
    QTreeWidgetItem* root = GenresRoot();
    qDeleteAll(root->takeChildren());
    data_.UpdateGenres();
    const QIcon icon = GenreIcon();
    for (const auto& genre : data_.GenreList()) {
        auto* node = new QTreeWidgetItem(root, {Q(genre)});
        node->setIcon(0, icon);
    }
    root->setExpanded(true);
    // With onlyIfMissing true, the folder question is asked only when no working path is stored. A
    // cancelled first choice requests termination, which FormActivate checks right after
    // LoadGenres returns.
    CreateFolders(true);
    ShowGenreCount();
    // The Genres branch lists the whole catalogue: what was added or removed shows at once.
    if (TeTreeView1->currentItem() == root) PopulateStationsTree(QString());
}

// Only adds groups that have no node yet. Nodes whose group has left the stored list stay, and a
// name listed twice gets one node, so calling this again is harmless.
void TForm1::LoadFavorites() {
    QTreeWidgetItem* root = FavouritesRoot();
    const QIcon icon = FavoritesIcon();
    for (const auto& group : data_.ReadList(setting::kFavorites)) {
        if (FavoriteTreeExists(Q(group))) continue;
        auto* node = new QTreeWidgetItem(root, {Q(group)});
        node->setIcon(0, icon);
    }
    root->setExpanded(true);
}

// Exact, case-sensitive text match against the direct children of the Favourites root only.
bool TForm1::FavoriteTreeExists(const QString& name) const {
    QTreeWidgetItem* root = FavouritesRoot();
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == name) return true;
    return false;
}

// Removes only the first child with that text. An unknown name changes nothing.
void TForm1::DeleteTreeGenre(const QString& name) {
    QTreeWidgetItem* root = GenresRoot();
    for (int i = 0; i < root->childCount(); ++i) {
        if (root->child(i)->text(0) == name) {
            delete root->takeChild(i);
            return;
        }
    }
}

void TForm1::DeleteTreeFavorite(const QString& name) {
    QTreeWidgetItem* root = FavouritesRoot();
    for (int i = 0; i < root->childCount(); ++i) {
        if (root->child(i)->text(0) == name) {
            delete root->takeChild(i);
            // Runs only when a node was actually removed.
            data_.UpdateGenres();
            return;
        }
    }
}

// Acts only on a change between 2 and 3 columns, so repeated calls keep the user's widths.
// Example: a 600-pixel viewport with column 0 at 200 gives column 1 max(60, 600-200-120) = 280 and
// column 2 120. A 300-pixel viewport with column 0 at 250 gives 60.
void TForm1::ShowGenreColumn(bool shown) {
    if (shown && BrowseList->columnCount() == 2) {
        BrowseList->setColumnCount(3);
        BrowseList->headerItem()->setText(2, QString::fromUtf8(texts::kGenreColumn));
        BrowseList->setColumnWidth(1, std::max(60, BrowseList->viewport()->width() - BrowseList->columnWidth(0) - 120));
        BrowseList->setColumnWidth(2, 120);
    } else if (!shown && BrowseList->columnCount() == 3) {
        BrowseList->setColumnCount(2);
    }
}

// An empty genre lists every station. Otherwise only stations whose Genre string equals it exactly
// are listed. Painting is off while rows are added and turns back on after the filter has hidden
// rows.
void TForm1::PopulateStationsTree(const QString& genre) {
    BrowseList->clear();
    // The Genres branch itself lists the whole catalogue, each station with its genre, so that
    // the filter finds a station in any genre.
    const bool everyGenre = genre.isEmpty();
    ShowGenreColumn(everyGenre);
    const std::string wanted = genre.toStdString();
    BrowseList->setUpdatesEnabled(false);
    data_.Catalogue().ForEachStation([&](const StationRecord& station) {
        if (!everyGenre && station.Genre != wanted) return;
        QStringList columns{Q(station.Title), BitRateText(station.BitRate)};
        if (everyGenre) columns << Q(station.Genre);
        auto* row = new TNetListItem(BrowseList, columns);
        row->URL = station.URL;
        row->StationID = station.ID;
        row->SearchKey = StationSearchKey(row->text(0), everyGenre ? row->text(2) : genre, station.URL);
    });
    // Leaves the catalogue dataset on its first record once the walk is done.
    data_.Catalogue().Dataset().First();
    FilterStations();
    BrowseList->setUpdatesEnabled(true);
}

// Each stored line is trimmed and parsed as a station ID, so " 42 " becomes 42. A line that is not
// a number is skipped. DataSetGoto moves the dataset so CurrentStation reads that station.
void TForm1::PopulateFavoritesTree(const QString& group) {
    BrowseList->clear();
    ShowGenreColumn(true);
    for (const auto& line : data_.ReadList(group.toStdString())) {
        bool ok = false;
        std::int32_t id = QString::fromStdString(line).trimmed().toInt(&ok);
        if (!ok || !DataSetGoto(id)) continue;  // a deleted station shows no row
        StationRecord station = data_.Catalogue().CurrentStation();
        auto* row = new TNetListItem(
            BrowseList, {Q(station.Title), BitRateText(station.BitRate), Q(station.Genre)});
        row->URL = station.URL;
        row->StationID = station.ID;
        row->SearchKey = StationSearchKey(row->text(0), row->text(2), station.URL);
    }
    FilterStations();
}

// Reapplies whatever the filter box holds, so a freshly built list keeps the user's filter.
void TForm1::FilterStations() { ApplyStationFilter(BrowseList, stationFilter->text()); }

// The Genres root lists the whole catalogue, and a genre node lists only its stations. A favourite
// group lists its saved stations and switches the menu items and toolbar to favourites. A child is
// classified by its parent's caption, not by pointer.
void TForm1::TeTreeView1Change(QTreeWidgetItem* node) {
    if (!node) return;
    if (node == GenresRoot()) {
        menus.deleteFavorite->setVisible(false);
        menus.addToFavorites->setVisible(true);
        PopulateStationsTree(QString());
        ShowGenresButtons();
        return;
    }
    if (!node->parent()) return;  // the Favourites branch keeps the list as it was
    const QString parent = node->parent()->text(0);
    if (parent == QString::fromUtf8(texts::kGenresRoot)) {
        menus.deleteFavorite->setVisible(false);
        menus.addToFavorites->setVisible(true);
        PopulateStationsTree(node->text(0));
        ShowGenresButtons();
    } else if (parent == QString::fromUtf8(texts::kFavouritesRoot)) {
        menus.deleteFavorite->setVisible(true);
        menus.addToFavorites->setVisible(false);
        PopulateFavoritesTree(node->text(0));
        ShowFavoritesButtons();
    }
}

}  // namespace wt::ui

namespace wt::ui {

// Gives a name only for a direct child of the Genres root. The root itself yields an empty string,
// which PopulateStationsTree reads as the whole catalogue.
QString TForm1::CurrentGenre() const {
    QTreeWidgetItem* node = TeTreeView1->currentItem();
    return node && node->parent() == GenresRoot() ? node->text(0) : QString();
}

QString TForm1::CurrentFavoriteGroup() const {
    QTreeWidgetItem* node = TeTreeView1->currentItem();
    return node && node->parent() == FavouritesRoot() ? node->text(0) : QString();
}

// Rebuilds the list by replaying the selection handler. With no current node, nothing happens.
void TForm1::RelistCurrentNode() { TeTreeView1Change(TeTreeView1->currentItem()); }

void TForm1::ClearBrowseList() { BrowseList->clear(); }

}  // namespace wt::ui
