// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PendingCounts.h"

#include "settings/zIniData.h"

namespace wt {

std::int32_t PendingCounts::Add(TzIniData& settings, const std::string& name) {
    const std::int32_t added = ++pending_[name];
    return settings.ReadInteger(name, 0) + added;
}

bool PendingCounts::Flush(TzIniData& settings) {
    // Added to what the store holds at the time: another program may have counted meanwhile.
    while (!pending_.empty()) {
        const auto first = pending_.begin();
        if (!settings.WriteInteger(first->first, settings.ReadInteger(first->first, 0) + first->second)) return false;
        pending_.erase(first);
    }
    return true;
}

}  // namespace wt
