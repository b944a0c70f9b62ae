#pragma once
// User texts: the program as a whole, its main window, the captions many dialogs share, and the
// About box.
#include <string>

namespace wt::texts {

// ---- The program ----
inline constexpr const char* kProgramName = "Wavetrap";
inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kUnexpectedError = "An unexpected error occurred.";
inline constexpr const char* kNoDisplay =
    "Wavetrap cannot start: no graphical display was found (neither DISPLAY nor "
    "WAYLAND_DISPLAY is set).\n"
    "Start it from a desktop session, or over SSH with X forwarding (ssh -X).\n"
    "To run it without a screen, set QT_QPA_PLATFORM=offscreen.\n";

// ---- Captions many dialogs share ----
inline constexpr const char* kAdd = "Add";
inline constexpr const char* kApply = "Apply";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kClose = "Close";
inline constexpr const char* kDelete = "Delete";
inline constexpr const char* kDone = "Done";
inline constexpr const char* kRemove = "Remove";
inline constexpr const char* kOkCaption = "OK";
inline constexpr const char* kStationCaption = "Station";
inline constexpr const char* kGenreLabel = "Genre:";

// ---- The main window ----
inline constexpr const char* kWindowCaption = "Wavetrap (Beta  Release)";
inline constexpr const char* kNoStationSelected = "No Radio Station Selected...";
inline constexpr const char* kGenresRoot = "Genres";
inline constexpr const char* kFavouritesRoot = "Favourites";
inline constexpr const char* kBannerCaption = "Free Unlimited Software, PC Games and Music";
inline constexpr const char* kTreeName = "Genres and favourites";
inline constexpr const char* kBrowse = "Browse";
inline constexpr const char* kDownloading = "Downloading";
inline constexpr const char* kQuitQuestion = "Are you sure you want to quit Wavetrap?";
inline constexpr const char* kOfferFindStations =
    "Your station catalogue is empty.\rWould you like to find stations in the open radio directory now?";
inline constexpr const char* kChooseFolderTitle = "Choose Downloads Folder";
inline constexpr const char* kChooseFolderLabel = "Choose Downloads Folder.";
inline constexpr const char* kImportStationsTitle = "Import Stations";
inline constexpr const char* kStationListFilter =
    "Station lists (*.m3u *.m3u8 *.pls *.xspf *.json *.csv);;All files (*)";

// The Statistics group.
inline constexpr const char* kStatistics = "Statistics";
inline constexpr const char* kTotalRippedSongs = "Total Ripped Songs:";
inline constexpr const char* kTotalGenres = "Total Genres:";
inline constexpr const char* kTotalRippedWishedSongs = "Total Ripped Wished Songs:";
inline constexpr const char* kTotalWishes = "Total Wishes:";
inline constexpr const char* kTotalRadioStations = "Total Radio Stations:";
inline constexpr const char* kTotalFavorites = "Total Favorites:";
inline constexpr const char* kNowPlaying = "Now Playing:";
// The accessible names of the Now Playing figure and of the tabs of the Browse and Downloading pages.
inline constexpr const char* kNowPlayingName = "Now Playing";
inline constexpr const char* kPagesName = "Pages";

// The Manage group's buttons (their dialogs take the same captions as titles).
inline constexpr const char* kManage = "Manage";
inline constexpr const char* kManageGenres = "Manage Genres";
inline constexpr const char* kUpdateRadioStations = "Update Radio Stations";
inline constexpr const char* kFindStations = "Find Stations";
inline constexpr const char* kSetOutputFolder = "Set Output Folder";
inline constexpr const char* kAbout = "About";
inline constexpr const char* kHelp = "Help";
inline constexpr const char* kUpdateConfiguration = "Update Configuration";
inline constexpr const char* kManageWishList = "Manage Wish List";
inline constexpr const char* kScheduleRecordings = "Schedule Recordings";

// The Browse page: toolbar hints, columns, context menu.
inline constexpr const char* kAddToFavorites = "Add to Favorites";
inline constexpr const char* kDownloadThisStation = "Download this station";
inline constexpr const char* kDownloadAll = "Download all";
inline constexpr const char* kDeleteTheStation = "Delete the station";
inline constexpr const char* kDeleteAll = "Delete all";
inline constexpr const char* kDeleteThisFavorite = "Delete this favorite";
inline constexpr const char* kDeleteFavoriteGroup = "Delete entire favorite's group";
inline constexpr const char* kPlayCurrentStation = "Play current station";
inline constexpr const char* kStopPlayingHint = "Stop playing";
inline constexpr const char* kRadioStationColumn = "Radio Station";
inline constexpr const char* kBitRateColumn = "BitRate";
inline constexpr const char* kGenreColumn = "Genre";
inline constexpr const char* kStationsListName = "Stations";
// The filter above the Browse list: its accessible name, its grey hint and its tooltip.
inline constexpr const char* kStationFilterName = "Filter stations";
inline constexpr const char* kStationFilterPlaceholder = "Filter stations (Ctrl+F)";
inline constexpr const char* kStationFilterHint =
    "Shows only the stations whose title, genre or address holds every word typed here (Ctrl+F)";
inline constexpr const char* kDownloadMenu = "Download";
inline constexpr const char* kDeleteFavoriteMenu = "Delete Favorite";
inline constexpr const char* kPlayMenu = "Play";
inline constexpr const char* kScheduleRecordingMenu = "Schedule recording...";
inline constexpr const char* kFindStationsMenu = "Find Stations...";
inline constexpr const char* kImportStationsMenu = "Import Stations...";

// The Downloading page: toolbar hints, columns, context menu, the tray menu.
inline constexpr const char* kStopRippingHint = "Stop ripping";
inline constexpr const char* kStopAllStations = "Stop all stations";
inline constexpr const char* kOpenContainingFolder = "Open containing folder";
inline constexpr const char* kPreviewThisSongHint = "Preview this song";
inline constexpr const char* kStatusColumn = "Status";
inline constexpr const char* kRippedColumn = "Ripped";
inline constexpr const char* kSongNameColumn = "Song Name";
inline constexpr const char* kDownloadedColumn = "Downloaded";
inline constexpr const char* kRipsListName = "Rips";
inline constexpr const char* kStopRippingMenu = "Stop Ripping";
inline constexpr const char* kPreviewThisSongMenu = "Preview This Song";
inline constexpr const char* kOpenFolderMenu = "Open Folder";
inline constexpr const char* kCancelAllRips = "Cancel All Rips";
inline constexpr const char* kStopPlayingMenu = "Stop Playing";
inline constexpr const char* kRestore = "Restore";
inline constexpr const char* kExit = "Exit";
inline constexpr const char* kKilobytes = " KB";

// Closing the window: what could not be released.
inline constexpr const char* kStoreLayoutFailed = "The window's size and layout could not be saved";
inline constexpr const char* kFreeWishesFailed = "An error occured while freeing temp wishes";
inline constexpr const char* kFreeEngineFailed = "An error occured while freeing main engine";
inline constexpr const char* kFreeDatabaseFailed = "An error occured while freeing database engine";
inline constexpr const char* kFreeGenresFailed = "An error occured while freeing genres";
inline constexpr const char* kFreeBlackListFailed = "An error occured while freeing internal black list";

// The desktop could not open a page or a folder (no browser, no file manager).
inline std::string CannotOpen(const std::string& where) {
    return "Wavetrap could not open this for you:\r" + where + "\rThere is no program on this desktop to open it; the path can be copied from here.";
}

// ---- The About box ----
// The program and its version, the one the package and the User-Agent carry.
inline std::string AboutTitle(const std::string& version) { return "Wavetrap v" + version; }
inline constexpr const char* kCopyrightWarning =
    "Warning: this program is protected by copyright law. Unauthorised "
    "copying or distribution of this program, or of any part of it, may "
    "result in civil and criminal penalties.";
inline constexpr const char* kOk = "Ok";

}  // namespace wt::texts
