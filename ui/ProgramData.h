// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program keeps while it runs, apart from its widgets: the settings store, the station
// catalogue, the output folder and the lists read from the settings at start-up. The main window
// owns it; the parts that add commands to the window get it by reference (WindowParts.h).
//
// The lists exist from the window's creation handler until the close question releases them;
// HasLists() tells whether they are there.
#include "catalogue/StationCatalogue.h"
#include "platform/ProgramFolder.h"
#include "settings/zIniData.h"

#include <memory>
#include <string>
#include <vector>

namespace wt::ui {

class ProgramData {
public:
    // Opens the settings store "cfg.dat" in folders.config; the catalogue (in folders.data)
    // opens later, in OpenLists.
    explicit ProgramData(const ProgramFolders& folders);

    TzIniData& Settings() { return *zIniData1_; }
    StationCatalogue& Catalogue() { return *zDataset1_; }

    // The output folder, ending in '/'; empty until one is chosen.
    const std::string& WorkingPath() const { return workingPath_; }
    void SetWorkingPath(std::string path) { workingPath_ = std::move(path); }
    // The rip folder of a genre: the output folder + the genre as a folder name + '/'.
    std::string GenreFolder(const std::string& genre) const;

    // The catalogue's genres, sorted, compared ignoring case.
    const std::vector<std::string>& GenreList() const { return genreList_; }
    void UpdateGenres() { genreList_ = zDataset1_->Genres(); }
    bool GenreListContains(const std::string& name) const;
    // Removes the genre of exactly this name (the catalogue tells "Rock" from "rock").
    void GenreListRemove(const std::string& name);
    void ClearGenres() { genreList_.clear(); }

    // The lines of a list setting.
    std::vector<std::string> ReadList(const std::string& name);

    // Reads the black list and the wish list from the settings.
    void OpenLists();
    bool HasLists() const { return blackList_ && wishList_; }
    // Titles of deleted stations, which updates never bring back.
    std::vector<std::string>& BlackList() { return *blackList_; }
    // The stored wishes, and those added since the start-up.
    std::vector<std::string>& WishList() { return *wishList_; }
    std::vector<std::string>& NewWishes() { return *newWishes_; }
    void ReleaseNewWishes() { newWishes_.reset(); }
    void ReleaseBlackList() { blackList_.reset(); }

private:
    std::unique_ptr<TzIniData> zIniData1_;
    std::unique_ptr<StationCatalogue> zDataset1_;
    std::string workingPath_;
    std::vector<std::string> genreList_;
    std::unique_ptr<std::vector<std::string>> blackList_;
    std::unique_ptr<std::vector<std::string>> wishList_;
    std::unique_ptr<std::vector<std::string>> newWishes_;
};

}  // namespace wt::ui
