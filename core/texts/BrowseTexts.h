// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User texts: the Browse commands, the favourite groups and the Manage Genres dialog.
#include "texts/Translate.h"

#include <string>
#include <string_view>

namespace wt::texts {

// ---- Questions before deleting ----
inline const char* const kConfirmDeleteStation = Tr("This will delete current radio station from this group.\rAre you sure you want to continue?");
inline const char* const kConfirmDeleteAll = Tr("This will delete all radio stations from this group.\rAre you sure you want to continue?");
// Manage Genres' Delete Genre names the genre it deletes.
inline std::string ConfirmDeleteGenre(const std::string& genre) {
    return Format(Tr("This will delete the genre \"%1\" and all its radio stations.\rAre you sure you want to continue?"), {genre});
}
inline const char* const kConfirmDeleteFavorite = Tr("This will delete current radio station from this favorite's group.\rAre you sure you want to continue?");
inline const char* const kConfirmDeleteGroup = Tr("This will delete entire favorite's group.\rAre you sure you want to continue?");

// ---- Favourite groups ----
inline const char* const kFavoritesTitle = Tr("Favorites");
inline const char* const kChooseCategory = Tr("Please choose favorite's category.");
// A group may not take the name of one of the program's settings.
inline std::string ReservedGroupName(std::string_view group) {
    return Format(Tr("\"%1\" is the name of one of Wavetrap's own settings and cannot be a favorite's group.\r"
                     "Please choose another name."),
                  {group});
}

// ---- The Manage Genres dialog ----
inline const char* const kStationUrlLabel = Tr("Station URL:");
inline const char* const kStationUrlExample = Tr("<i>Example: http://radio.example.com:8000</i>");
inline const char* const kStationTitleLabel = Tr("Station Title:");
inline const char* const kStationTitleExample = Tr("<i>Example: My favorite radio</i>");
inline const char* const kBitRateLabel = Tr("BitRate:");
inline const char* const kDeleteGenre = Tr("Delete Genre");
inline const char* const kAddStation = Tr("Add Station");
inline const char* const kDeleteStation = Tr("Delete Station");
inline const char* const kEditStation = Tr("Edit Station");

}  // namespace wt::texts
