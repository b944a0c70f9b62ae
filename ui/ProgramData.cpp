// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramData.h"

#include "platform/FileNames.h"
#include "platform/StringList.h"
#include "settings/SettingNames.h"

#include <algorithm>

namespace wt::ui {

namespace {
// Orders names ignoring case through CompareIgnoreCase, which must match the order genreList_ is
// sorted in, or the binary search in GenreListContains gives wrong answers.
bool LessIgnoringCase(const std::string& a, const std::string& b) { return CompareIgnoreCase(a, b) < 0; }
}  // namespace

ProgramData::ProgramData(const ProgramFolders& folders)
    : zIniData1_(std::make_unique<TzIniData>("cfg.dat", false, folders.config)),
      zDataset1_(std::make_unique<StationCatalogue>(folders.data)) {}

std::string ProgramData::GenreFolder(const std::string& genre) const {
    return JoinPath(workingPath_, SanitizeFileName(genre)) + "/";
}

bool ProgramData::GenreListContains(const std::string& name) const {
    // The match ignores case, so with "Rock" in the list, asking for "rock" is true;
    // GenreListRemove below compares exactly and would not remove it.
    return std::binary_search(genreList_.begin(), genreList_.end(), name, LessIgnoringCase);
}

void ProgramData::GenreListRemove(const std::string& name) {
    // This is a linear search for the first exact match; erase keeps the remaining order, so the
    // list stays sorted for the binary search.
    const auto at = std::find(genreList_.begin(), genreList_.end(), name);
    if (at != genreList_.end()) genreList_.erase(at);
}

std::vector<std::string> ProgramData::ReadList(const std::string& name) {
    // The default "" is used when the setting is absent.
    return SplitLines(zIniData1_->ReadString(name, ""));
}

void ProgramData::OpenLists() {
    // Each call replaces the lists, so references from BlackList(), WishList() or NewWishes()
    // taken earlier no longer refer to them, and NewWishes starts empty again.
    blackList_ = std::make_unique<std::vector<std::string>>(ReadList(setting::kBlackList));
    wishList_ = std::make_unique<std::vector<std::string>>(ReadList(setting::kWishes));
    newWishes_ = std::make_unique<std::vector<std::string>>();
}

}  // namespace wt::ui
