// SPDX-License-Identifier: GPL-3.0-or-later
#include "FavoriteGroups.h"

#include "platform/StringList.h"
#include "settings/SettingNames.h"

#include <algorithm>

namespace wt::ui {

// Read from the settings on every call, with nothing cached, so each method sees the latest stored
// list.
std::vector<std::string> FavoriteGroups::Names() { return SplitLines(settings_.ReadString(setting::kFavorites, "")); }

bool FavoriteGroups::IsReservedName(const std::string& name) { return setting::IsFixedName(name); }

// The lookup ignores case, so adding to "jazz" while "Jazz" is listed leaves the names unchanged.
void FavoriteGroups::AddStation(const std::string& group, std::int32_t stationId) {
    auto names = Names();
    bool known = std::any_of(names.begin(), names.end(),
                             [&](const std::string& n) { return EqualsIgnoreCase(n, group); });
    if (!known) {
        names.push_back(group);
        settings_.WriteString(setting::kFavorites, JoinLinesCrLf(names));
    }
    // The member list is read, appended and rewritten whole: adding station 7 to members 3 and 5
    // stores 3, 5 and 7.
    auto members = SplitLines(settings_.ReadString(group, ""));
    members.push_back(std::to_string(stationId));
    settings_.WriteStrings(group, members);
}

// *groupDeleted is cleared first so it holds a value on every return.
bool FavoriteGroups::RemoveStation(const std::string& group, std::int32_t stationId, bool* groupDeleted) {
    *groupDeleted = false;
    auto members = SplitLines(settings_.ReadString(group, ""));
    // Compares the decimal text of the ID exactly, so only the first "7" line is removed.
    auto it = std::find(members.begin(), members.end(), std::to_string(stationId));
    if (it == members.end()) return false;
    members.erase(it);
    // A group with members left is rewritten. A group left empty is deleted rather than stored
    // empty.
    if (!members.empty()) {
        settings_.WriteStrings(group, members);
        return true;
    }
    DeleteGroup(group);
    *groupDeleted = true;
    return true;
}

void FavoriteGroups::DeleteGroup(const std::string& group) {
    settings_.DeleteValue(group);
    RemoveName(group);
}

// Only the first case-insensitive match is removed. An unknown name leaves the list unwritten.
void FavoriteGroups::RemoveName(const std::string& group) {
    auto names = Names();
    auto it = std::find_if(names.begin(), names.end(),
                           [&](const std::string& n) { return EqualsIgnoreCase(n, group); });
    if (it == names.end()) return;
    names.erase(it);
    settings_.WriteString(setting::kFavorites, JoinLinesCrLf(names));
}

}  // namespace wt::ui
