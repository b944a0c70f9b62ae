// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the program's own settings in cfg.dat, in one table that every module uses. A
// favourite group's name is a setting name too, in the same name space, so a group named as one
// of these (letter case ignored, as the store ignores it) would overwrite that setting.
#include <array>
#include <string_view>

namespace wt::setting {

inline constexpr const char* kWorkingPath = "WorkingPath";
inline constexpr const char* kBlackList = "BlackList";
inline constexpr const char* kWishes = "Wishes";
inline constexpr const char* kDatabaseVersion = "DatabaseVersion";
inline constexpr const char* kFavorites = "Favorites";
inline constexpr const char* kRippedSongs = "RippedSongs";
inline constexpr const char* kRippedWishedSongs = "RippedWishedSongs";
inline constexpr const char* kHigherEnabled = "HigherEnabled";
inline constexpr const char* kHigherIndex = "HigherIndex";
inline constexpr const char* kLowerEnabled = "LowerEnabled";
inline constexpr const char* kLowerIndex = "LowerIndex";
inline constexpr const char* kAutoUpdate = "AutoUpdate";
inline constexpr const char* kSchedules = "Schedules";
// The servers and sites: unset by default, a user or a test points them at a web server.
inline constexpr const char* kUpdateServer = "UpdateServer";
inline constexpr const char* kProductSite = "ProductSite";
inline constexpr const char* kAdvertSite = "AdvertSite";
inline constexpr const char* kDirectorySite = "DirectorySite";
// The radio-browser servers Find Stations asks; unset, they are found by looking up the
// directory's discovery host.
inline constexpr const char* kDirectoryServers = "DirectoryServers";
inline constexpr const char* kWishListingURL = "WishListingURL";
inline constexpr const char* kWishListingInterval = "WishListingInterval";
inline constexpr const char* kWishStatusInterval = "WishStatusInterval";
inline constexpr const char* kWishStatusServers = "WishStatusServers";
inline constexpr const char* kWishMatches = "WishMatches";
// What a rip keeps of the songs it hears (see engine/SongRules.h).
inline constexpr const char* kPartialSongs = "PartialSongs";
inline constexpr const char* kRepeatedSongs = "RepeatedSongs";
inline constexpr const char* kMinimumSongSeconds = "MinimumSongSeconds";
inline constexpr const char* kSongBoundarySeconds = "SongBoundarySeconds";
inline constexpr const char* kIgnoredTitles = "IgnoredTitles";
inline constexpr const char* kIgnoreStationTitles = "IgnoreStationTitles";
// The main window as the user left it: its size, the two dividers and the column widths.
inline constexpr const char* kWindowWidth = "WindowWidth";
inline constexpr const char* kWindowHeight = "WindowHeight";
inline constexpr const char* kWindowMaximized = "WindowMaximized";
inline constexpr const char* kTreeWidth = "TreeWidth";
inline constexpr const char* kListsHeight = "ListsHeight";
inline constexpr const char* kStationColumns = "StationColumns";
inline constexpr const char* kRipColumns = "RipColumns";
inline constexpr const char* kWriteTags = "WriteTags";
inline constexpr const char* kSongNamePattern = "SongNamePattern";
// The spool: how many minutes of a song a connected station holds before it is asked for.
inline constexpr const char* kSpoolMinutes = "SpoolMinutes";
// The stations watched for wishes (their stream addresses), connected again at the next start.
inline constexpr const char* kWatchedStations = "WatchedStations";

inline constexpr std::array kAll = {
    kWorkingPath,  kBlackList,     kWishes,      kDatabaseVersion, kFavorites,   kRippedSongs,
    kRippedWishedSongs, kHigherEnabled, kHigherIndex, kLowerEnabled, kLowerIndex, kAutoUpdate,
    kUpdateServer, kProductSite,   kAdvertSite,  kDirectorySite, kDirectoryServers,
    kWishListingURL, kWishListingInterval, kWishStatusInterval, kWishStatusServers, kWishMatches,
    kSchedules, kPartialSongs, kRepeatedSongs, kMinimumSongSeconds, kSongBoundarySeconds, kIgnoredTitles,
    kIgnoreStationTitles, kWindowWidth, kWindowHeight, kWindowMaximized, kTreeWidth, kListsHeight,
    kStationColumns, kRipColumns, kWriteTags, kSongNamePattern, kSpoolMinutes, kWatchedStations,
};

// What each setting holds and what reading it gives while it is not set: the one table the
// help page's settings list is checked against. Every name of kAll has its row.
enum class SettingKind { Text, Lines, Integer, Boolean };
struct SettingInfo {
    const char* name;
    SettingKind kind;
    int defaultNumber;  // Integer and Boolean (0 or 1)
    const char* defaultText = "";  // Text: what an unset setting reads as; Lines read empty
};
inline constexpr SettingInfo kTable[] = {
    {kWorkingPath, SettingKind::Text, 0},
    {kBlackList, SettingKind::Lines, 0},
    {kWishes, SettingKind::Lines, 0},
    {kDatabaseVersion, SettingKind::Integer, 1},
    {kFavorites, SettingKind::Lines, 0},
    {kRippedSongs, SettingKind::Integer, 0},
    {kRippedWishedSongs, SettingKind::Integer, 0},
    {kHigherEnabled, SettingKind::Boolean, 0},
    {kHigherIndex, SettingKind::Integer, 0},
    {kLowerEnabled, SettingKind::Boolean, 0},
    {kLowerIndex, SettingKind::Integer, 0},
    {kAutoUpdate, SettingKind::Boolean, 0},
    {kUpdateServer, SettingKind::Text, 0},
    {kProductSite, SettingKind::Text, 0},
    {kAdvertSite, SettingKind::Text, 0},
    {kDirectorySite, SettingKind::Text, 0},
    {kDirectoryServers, SettingKind::Text, 0},
    {kWishListingURL, SettingKind::Text, 0, "http://dir.xiph.org/yp.xml"},
    {kWishListingInterval, SettingKind::Integer, 15 * 60},  // seconds
    {kWishStatusInterval, SettingKind::Integer, 30},        // seconds
    {kWishStatusServers, SettingKind::Integer, 50},
    {kWishMatches, SettingKind::Lines, 0},
    {kSchedules, SettingKind::Lines, 0},
    {kPartialSongs, SettingKind::Integer, 0},        // 0 keep apart, 1 keep with the others, 2 delete
    {kRepeatedSongs, SettingKind::Integer, 0},       // 0 keep both, 1 keep the longer, 2 skip
    {kMinimumSongSeconds, SettingKind::Integer, 0},  // 0: every length
    {kSongBoundarySeconds, SettingKind::Integer, 3},
    {kIgnoredTitles, SettingKind::Lines, 0},
    {kIgnoreStationTitles, SettingKind::Boolean, 1},
    {kWindowWidth, SettingKind::Integer, 752},
    {kWindowHeight, SettingKind::Integer, 563},
    {kWindowMaximized, SettingKind::Boolean, 0},
    {kTreeWidth, SettingKind::Integer, 225},
    {kListsHeight, SettingKind::Integer, 221},
    // The widths of the columns but the last, which takes the rest, separated by commas.
    {kStationColumns, SettingKind::Text, 0, "250"},
    {kRipColumns, SettingKind::Text, 0, "165,55,240,50,150"},
    {kWriteTags, SettingKind::Boolean, 1},
    {kSongNamePattern, SettingKind::Text, 0},  // empty: the title as the station sends it
    {kSpoolMinutes, SettingKind::Integer, 12},
    {kWatchedStations, SettingKind::Lines, 0},
};

// The row of a fixed name, for the modules that read it with its default.
constexpr const SettingInfo& RowOf(std::string_view name) {
    for (const SettingInfo& row : kTable)
        if (name == row.name) return row;
    throw "not a setting of the table";
}
// What an unset Text setting reads as.
constexpr const char* DefaultText(std::string_view name) { return RowOf(name).defaultText; }
// The row of a fixed name (exact spelling), or nullptr.
const SettingInfo* Find(std::string_view name);

// Whether name is one of the fixed names above, ignoring letter case.
bool IsFixedName(std::string_view name);

}  // namespace wt::setting
