// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's command hooks: the commands whose work lives with other parts of the program.
#include <QString>

#include <functional>
#include <string>

namespace wt::ui {

// Commands whose dialogs or work live with other parts of the program. An empty hook does
// nothing; the window still reloads the advertisement first where its rule says so.
struct CommandHooks {
    std::function<void()> addToFavorites;         // "Add to Favorites"
    std::function<void()> deleteStation;          // "Delete the station"
    std::function<void()> deleteAll;              // "Delete all"
    std::function<void()> deleteFavorite;         // "Delete this favorite" / "Delete Favorite"
    std::function<void()> deleteFavoriteGroup;    // "Delete entire favorite's group"
    std::function<void()> setOutputFolder;        // "Set Output Folder"
    std::function<void()> manageGenres;           // "Manage Genres"
    std::function<void()> updateRadioStations;    // "Update Radio Stations"
    // The two buttons below show only when their hook is set.
    std::function<void()> updateConfiguration;    // "Update Configuration"
    std::function<void()> manageWishList;         // "Manage Wish List"
    // Stations from the open directory and from station list files; shown when set.
    std::function<void()> findStations;           // "Find Stations"
    std::function<void(const QString& path)> importStations;  // "Import Stations...", a dropped file
    // Scheduled recordings: the list, and a new schedule for the selected station; shown when set.
    std::function<void()> scheduleRecordings;     // "Schedule Recordings"
    std::function<void()> scheduleStation;        // "Schedule recording..."
    // Start-up runs this for every stored wish, in order (the manager's AddWish).
    std::function<void(const std::string& wish)> startWish;
};

}  // namespace wt::ui
