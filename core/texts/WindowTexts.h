// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User texts: the program as a whole, its main window, the captions many dialogs share, and the
// About box.
#include "texts/Translate.h"

#include <string>
#include <string_view>

namespace wt::texts {

// ---- The program ----
inline const char* const kProgramName = Tr("Wavetrap");
inline const char* const kErrorCaption = Tr("Error");
inline const char* const kUnexpectedError = Tr("An unexpected error occurred.");
inline const char* const kNoDisplay = Tr("Wavetrap cannot start: no graphical display was found (neither DISPLAY nor "
    "WAYLAND_DISPLAY is set).\n"
    "Start it from a desktop session, or over SSH with X forwarding (ssh -X).\n"
    "To run it without a screen, set QT_QPA_PLATFORM=offscreen.\n");

// ---- Captions many dialogs share ----
inline const char* const kAdd = Tr("Add");
inline const char* const kApply = Tr("Apply");
inline const char* const kCancel = Tr("Cancel");
inline const char* const kClose = Tr("Close");
inline const char* const kDelete = Tr("Delete");
inline const char* const kDone = Tr("Done");
inline const char* const kRemove = Tr("Remove");
inline const char* const kOkCaption = Tr("OK");
inline const char* const kStationCaption = Tr("Station");
inline const char* const kGenreLabel = Tr("Genre:");

// ---- The main window ----
inline const char* const kWindowCaption = Tr("Wavetrap (Beta  Release)");
inline const char* const kNoStationSelected = Tr("No Radio Station Selected...");
inline const char* const kGenresRoot = Tr("Genres");
inline const char* const kFavouritesRoot = Tr("Favourites");
inline const char* const kBannerCaption = Tr("Free Unlimited Software, PC Games and Music");
inline const char* const kTreeName = Tr("Genres and favourites");
inline const char* const kBrowse = Tr("Browse");
inline const char* const kDownloading = Tr("Downloading");
inline const char* const kQuitQuestion = Tr("Are you sure you want to quit Wavetrap?");
inline const char* const kOfferFindStations = Tr("Your station catalogue is empty.\rWould you like to find stations in the open radio directory now?");
inline const char* const kChooseFolderTitle = Tr("Choose Downloads Folder");
inline const char* const kChooseFolderLabel = Tr("Choose Downloads Folder.");
inline const char* const kImportStationsTitle = Tr("Import Stations");
inline const char* const kStationListFilter = Tr("Station lists (*.m3u *.m3u8 *.pls *.xspf *.json *.csv);;All files (*)");

// The Statistics group.
inline const char* const kStatistics = Tr("Statistics");
inline const char* const kTotalRippedSongs = Tr("Total Ripped Songs:");
inline const char* const kTotalGenres = Tr("Total Genres:");
inline const char* const kTotalRippedWishedSongs = Tr("Total Ripped Wished Songs:");
inline const char* const kTotalWishes = Tr("Total Wishes:");
inline const char* const kTotalRadioStations = Tr("Total Radio Stations:");
inline const char* const kTotalFavorites = Tr("Total Favorites:");
inline const char* const kNowPlaying = Tr("Now Playing:");
// The accessible names of the Now Playing figure and of the tabs of the Browse and Downloading pages.
inline const char* const kNowPlayingName = Tr("Now Playing");
inline const char* const kPagesName = Tr("Pages");

// The Manage group's buttons (their dialogs take the same captions as titles).
inline const char* const kManage = Tr("Manage");
inline const char* const kManageGenres = Tr("Manage Genres");
inline const char* const kUpdateRadioStations = Tr("Update Radio Stations");
inline const char* const kFindStations = Tr("Find Stations");
inline const char* const kSetOutputFolder = Tr("Set Output Folder");
inline const char* const kAbout = Tr("About");
inline const char* const kHelp = Tr("Help");
inline const char* const kUpdateConfiguration = Tr("Update Configuration");
inline const char* const kManageWishList = Tr("Manage Wish List");
inline const char* const kScheduleRecordings = Tr("Schedule Recordings");

// The Browse page: toolbar hints, columns, context menu.
inline const char* const kAddToFavorites = Tr("Add to Favorites");
inline const char* const kDownloadThisStation = Tr("Download this station");
inline const char* const kDownloadAll = Tr("Download all");
inline const char* const kDeleteTheStation = Tr("Delete the station");
inline const char* const kDeleteAll = Tr("Delete all");
inline const char* const kDeleteThisFavorite = Tr("Delete this favorite");
inline const char* const kDeleteFavoriteGroup = Tr("Delete entire favorite's group");
inline const char* const kPlayCurrentStation = Tr("Play current station");
inline const char* const kStopPlayingHint = Tr("Stop playing");
// The song in progress of the station played (or of the selected rip), from its start.
inline const char* const kSaveThisSong = Tr("Save this song");
inline const char* const kRadioStationColumn = Tr("Radio Station");
inline const char* const kBitRateColumn = Tr("BitRate");
inline const char* const kGenreColumn = Tr("Genre");
inline const char* const kStationsListName = Tr("Stations");
// The filter above the Browse list: its accessible name, its grey hint and its tooltip.
inline const char* const kStationFilterName = Tr("Filter stations");
inline const char* const kStationFilterPlaceholder = Tr("Filter stations (Ctrl+F)");
inline const char* const kStationFilterHint = Tr("Shows only the stations whose title, genre or address holds every word typed here (Ctrl+F)");
inline const char* const kDownloadMenu = Tr("Download");
inline const char* const kDeleteFavoriteMenu = Tr("Delete Favorite");
inline const char* const kPlayMenu = Tr("Play");
inline const char* const kWatchForWishesMenu = Tr("Watch for Wishes");
inline const char* const kScheduleRecordingMenu = Tr("Schedule recording...");
inline const char* const kFindStationsMenu = Tr("Find Stations...");
inline const char* const kImportStationsMenu = Tr("Import Stations...");

// The Downloading page: toolbar hints, columns, context menu, the tray menu.
inline const char* const kStopRippingHint = Tr("Stop ripping");
inline const char* const kStopAllStations = Tr("Stop all stations");
inline const char* const kOpenContainingFolder = Tr("Open containing folder");
inline const char* const kPreviewThisSongHint = Tr("Preview this song");
inline const char* const kStatusColumn = Tr("Status");
inline const char* const kRippedColumn = Tr("Ripped");
inline const char* const kSongNameColumn = Tr("Song Name");
inline const char* const kDownloadedColumn = Tr("Downloaded");
inline const char* const kRipsListName = Tr("Rips");
inline const char* const kStopRippingMenu = Tr("Stop Ripping");
inline const char* const kPreviewThisSongMenu = Tr("Preview This Song");
inline const char* const kOpenFolderMenu = Tr("Open Folder");
inline const char* const kCancelAllRips = Tr("Cancel All Rips");
inline const char* const kStopPlayingMenu = Tr("Stop Playing");
inline const char* const kRestore = Tr("Restore");
inline const char* const kExit = Tr("Exit");
inline const char* const kKilobytes = Tr(" KB");
// The desktop notification of a wished song that a watched station recorded whole.
inline std::string WishedSongRecorded(std::string_view song, std::string_view station) {
    return Format(Tr("Wished song recorded whole: %1 (%2)"), {song, station});
}

// Closing the window: what could not be released.
inline const char* const kStoreLayoutFailed = Tr("The window's size and layout could not be saved");
inline const char* const kFreeWishesFailed = Tr("An error occured while freeing temp wishes");
inline const char* const kFreeEngineFailed = Tr("An error occured while freeing main engine");
inline const char* const kFreeDatabaseFailed = Tr("An error occured while freeing database engine");
inline const char* const kFreeGenresFailed = Tr("An error occured while freeing genres");
inline const char* const kFreeBlackListFailed = Tr("An error occured while freeing internal black list");

// The desktop could not open a page or a folder (no browser, no file manager).
inline std::string CannotOpen(const std::string& where) {
    return Format(Tr("Wavetrap could not open this for you:\r%1\rThere is no program on this desktop to open it; the path can be copied from here."), {where});
}

// ---- The About box ----
// The program and its version, the one the package and the User-Agent carry.
inline std::string AboutTitle(const std::string& version) { return Format(Tr("Wavetrap v%1"), {version}); }
inline const char* const kCopyrightWarning = Tr("Warning: this program is protected by copyright law. Unauthorised "
    "copying or distribution of this program, or of any part of it, may "
    "result in civil and criminal penalties.");
inline const char* const kOk = Tr("Ok");

}  // namespace wt::texts
