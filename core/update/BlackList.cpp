// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/BlackList.h"

#include "platform/StringList.h"
#include "settings/SettingNames.h"
#include "settings/zIniData.h"

namespace wt {

// An unset setting reads as the empty default, so the list comes from SplitLines of empty text;
// entries keep the order of the stored lines.
std::vector<std::string> LoadBlackList(TzIniData& settings) { return SplitLines(settings.ReadString(setting::kBlackList, "")); }

void StoreBlackList(TzIniData& settings, const std::vector<std::string>& blackList) {
    settings.WriteStrings(setting::kBlackList, blackList);
}

}  // namespace wt
