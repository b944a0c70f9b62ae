#pragma once
// User texts: the Browse commands, the favourite groups and the Manage Genres dialog.
#include <string>
#include <string_view>

namespace wt::texts {

// ---- Questions before deleting ----
inline constexpr const char* kConfirmDeleteStation =
    "This will delete current radio station from this group.\rAre you sure you want to continue?";
inline constexpr const char* kConfirmDeleteAll =
    "This will delete all radio stations from this group.\rAre you sure you want to continue?";
// Manage Genres' Delete Genre names the genre it deletes.
inline std::string ConfirmDeleteGenre(const std::string& genre) {
    return "This will delete the genre \"" + genre + "\" and all its radio stations.\rAre you sure you want to continue?";
}
inline constexpr const char* kConfirmDeleteFavorite =
    "This will delete current radio station from this favorite's group.\rAre you sure you want to continue?";
inline constexpr const char* kConfirmDeleteGroup =
    "This will delete entire favorite's group.\rAre you sure you want to continue?";

// ---- Favourite groups ----
inline constexpr const char* kFavoritesTitle = "Favorites";
inline constexpr const char* kChooseCategory = "Please choose favorite's category.";
// A group may not take the name of one of the program's settings.
inline std::string ReservedGroupName(std::string_view group) {
    return "\"" + std::string(group) + "\" is the name of one of Wavetrap's own settings and cannot be a favorite's group.\r"
           "Please choose another name.";
}

// ---- The Manage Genres dialog ----
inline constexpr const char* kStationUrlLabel = "Station URL:";
inline constexpr const char* kStationUrlExample = "<i>Example: http://radio.example.com:8000</i>";
inline constexpr const char* kStationTitleLabel = "Station Title:";
inline constexpr const char* kStationTitleExample = "<i>Example: My favorite radio</i>";
inline constexpr const char* kBitRateLabel = "BitRate:";
inline constexpr const char* kDeleteGenre = "Delete Genre";
inline constexpr const char* kAddStation = "Add Station";
inline constexpr const char* kDeleteStation = "Delete Station";
inline constexpr const char* kEditStation = "Edit Station";

}  // namespace wt::texts
