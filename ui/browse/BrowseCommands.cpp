// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowseCommands.h"

#include "FavoriteGroups.h"
#include "FavoritesDialog.h"
#include "ManageGenresDialog.h"
#include "NetListItem.h"

#include "platform/StringList.h"
#include "settings/SettingNames.h"
#include "texts/UserTexts.h"
#include "update/BlackList.h"

#include <algorithm>

namespace wt::ui {

namespace {
using texts::kConfirmDeleteAll;
using texts::kConfirmDeleteFavorite;
using texts::kConfirmDeleteGroup;
using texts::kConfirmDeleteStation;
using texts::ReservedGroupName;

// Converts the stored group names for the chooser, keeping their order.
QStringList ToQStringList(const std::vector<std::string>& lines) {
    QStringList out;
    for (const auto& line : lines) out << QString::fromStdString(line);
    return out;
}
}  // namespace

BrowseCommands::BrowseCommands(const WindowParts& window, CategoryChooser chooseCategory)
    : window_(window), chooseCategory_(std::move(chooseCategory)) {
    // With no chooser given, each call builds a new TForm2 parented on the window, and the dialog
    // is destroyed when the lambda returns.
    if (!chooseCategory_) {
        chooseCategory_ = [this](const QStringList& groups) {
            TForm2 dialog(window_.window);
            return dialog.ChooseCategory(groups);
        };
    }
}

// Each hook calls back through this, so the object must live as long as the window can run its
// hooks.
void BrowseCommands::Install() {
    auto& hooks = window_.hooks;
    hooks.addToFavorites = [this] { CustomItem2Click(); };
    hooks.deleteStation = [this] { TeSpeedButton3Click(); };
    hooks.deleteAll = [this] { TeSpeedButton4Click(); };
    hooks.deleteFavorite = [this] { TeSpeedButton5Click(); };
    hooks.deleteFavoriteGroup = [this] { TeSpeedButton6Click(); };
    hooks.setOutputFolder = [this] { TeButton4Click(); };
    hooks.manageGenres = [this] { TeButton2Click(); };
}

// Warning kind, so Enter answers No to every deletion question asked here.
bool BrowseCommands::Confirm(const char* text) {
    return window_.dialogs.AskYesNo(window_.window, MessageKind::Warning, QString::fromUtf8(text));
}

// Appends without a duplicate check, unlike DeleteGenre, and writes the whole list to the settings
// at once.
void BrowseCommands::BlackListTitle(const std::string& title) {
    window_.data.BlackList().push_back(title);
    StoreBlackList(window_.data.Settings(), window_.data.BlackList());
}

// An empty choice (Cancel, or Add with nothing typed) adds nothing. A reserved name is refused
// with an error. Otherwise the station joins that group, and the favourite count and favourites
// tree are refreshed.
void BrowseCommands::CustomItem2Click() {
    TNetListItem* row = window_.browse.SelectedBrowseRow();
    if (!row) return;
    FavoriteGroups groups(window_.data.Settings());
    QString chosen = chooseCategory_(ToQStringList(groups.Names()));
    if (chosen.isEmpty()) return;
    std::string name = chosen.toStdString();
    if (FavoriteGroups::IsReservedName(name)) {
        window_.dialogs.ShowMessage(window_.window, MessageKind::Error,
                                    QString::fromStdString(ReservedGroupName(chosen.toStdString())));
        return;
    }
    groups.AddStation(name, row->StationID);
    window_.browse.ShowFavoriteCount();
    window_.browse.LoadFavorites();
}

void BrowseCommands::TeSpeedButton3Click() {
    TNetListItem* row = window_.browse.SelectedBrowseRow();
    if (!row || !Confirm(kConfirmDeleteStation)) return;
    StationCatalogue& catalogue = window_.data.Catalogue();
    // A station that can no longer be found leaves the row, the catalogue and the blacklist
    // untouched.
    if (!catalogue.DataSetGoto(row->StationID)) return;
    StationRecord station = catalogue.CurrentStation();
    BlackListTitle(station.Title);
    catalogue.DeleteCurrentStation();
    delete row;
    // The genre's tree node goes only when no other station of that genre is left in the
    // catalogue.
    if (!catalogue.GenreExists(station.Genre)) window_.browse.DeleteTreeGenre(QString::fromStdString(station.Genre));
}

void BrowseCommands::TeSpeedButton4Click() {
    const QString genre = window_.browse.CurrentGenre();
    // Nothing happens without a current genre in the tree.
    if (genre.isEmpty() || !Confirm(kConfirmDeleteAll)) return;
    DeleteGenre(genre.toStdString());
}

void BrowseCommands::DeleteGenre(const std::string& genre) {
    StationCatalogue& catalogue = window_.data.Catalogue();
    // Collect first, then delete by ID: deleting moves the cursor to the next station, and
    // collecting keeps every matching station visited exactly once.
    std::vector<std::int32_t> ids;
    // A reference, so the titles added below change the program's own list, which is then stored
    // whole.
    std::vector<std::string>& blackList = window_.data.BlackList();
    catalogue.ForEachStation([&](const StationRecord& s) {
        if (s.Genre != genre) return;
        ids.push_back(s.ID);
        // Once: a delete that a kill cut short leaves the titles listed for the next one.
        if (std::find(blackList.begin(), blackList.end(), s.Title) == blackList.end()) blackList.push_back(s.Title);
    });
    // One settings commit for the whole genre, before the catalogue changes: a kill between
    // the two leaves the stations in place and blacklisted, never deleted without being
    // blacklisted (an update would bring them back).
    StoreBlackList(window_.data.Settings(), blackList);
    {
        // One replacement of the catalogue file for the whole genre, not one per station.
        TzBulkChange bulk(catalogue.Dataset());
        // An ID that can no longer be found is skipped.
        for (std::int32_t id : ids)
            if (catalogue.DataSetGoto(id)) catalogue.DeleteCurrentStation();
        bulk.Finish();
    }
    // The view is updated only after the catalogue change ends: the tree node is removed, the name
    // is dropped from the genre list, and the count is shown again.
    window_.browse.DeleteTreeGenre(QString::fromStdString(genre));
    window_.data.GenreListRemove(genre);
    window_.browse.ShowGenreNodeCount();
}

void BrowseCommands::TeSpeedButton5Click() {
    TNetListItem* row = window_.browse.SelectedBrowseRow();
    QString group = window_.browse.CurrentFavoriteGroup();
    // Needs both a selected station row and a current favourite group.
    if (!row || group.isEmpty() || !Confirm(kConfirmDeleteFavorite)) return;
    FavoriteGroups groups(window_.data.Settings());
    bool groupDeleted = false;
    // False means the group does not list the station, and the view is left as it is.
    if (!groups.RemoveStation(group.toStdString(), row->StationID, &groupDeleted)) return;
    // Removing the last member deletes the group, so its tree node goes and the list is cleared,
    // rather than deleting just the row.
    if (groupDeleted) {
        window_.browse.DeleteTreeFavorite(group);
        window_.browse.ClearBrowseList();
    } else {
        delete row;
    }
    window_.browse.ShowFavoriteCount();
}

void BrowseCommands::TeSpeedButton6Click() {
    QString group = window_.browse.CurrentFavoriteGroup();
    if (group.isEmpty() || !Confirm(kConfirmDeleteGroup)) return;
    // The group's setting and name leave the store before its tree node is removed.
    FavoriteGroups(window_.data.Settings()).DeleteGroup(group.toStdString());
    window_.browse.DeleteTreeFavorite(group);
    window_.browse.ShowFavoriteCount();
    window_.browse.ClearBrowseList();
}

// The folder choice itself belongs to the browse view.
void BrowseCommands::TeButton4Click() { window_.browse.ChooseOutputFolder(); }

// The dialog can add, edit and delete stations and genres. The inner scope destroys it first, then
// the list is cleared and the genre tree and counts are reloaded.
void BrowseCommands::TeButton2Click() {
    {
        TForm5 dialog(window_, *this);
        dialog.exec();
    }
    window_.browse.ClearBrowseList();
    window_.browse.LoadGenres();
    window_.browse.ShowGenreNodeCount();
}

}  // namespace wt::ui
