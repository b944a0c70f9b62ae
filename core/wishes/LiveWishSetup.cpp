// SPDX-License-Identifier: GPL-3.0-or-later
#include "wishes/LiveWishSetup.h"

#include <algorithm>

#include "settings/SettingNames.h"
#include "wishes/ListingSource.h"

namespace wt {

namespace {

// Converts a seconds setting to milliseconds after raising anything below 1 to 1, so a stored 0 or
// -5 gives 1000 and 30 gives 30000.
std::uint32_t Seconds(TzIniData& settings, const char* name, std::int32_t fallback) {
    return static_cast<std::uint32_t>(std::max<std::int32_t>(1, settings.ReadInteger(name, fallback))) * 1000u;
}

}  // namespace

LiveWishSettings ReadLiveWishSettings(TzIniData& settings) {
    LiveWishSettings out;
    out.listingUrl = settings.ReadString(setting::kWishListingURL, kDefaultWishListingURL);
    out.listingIntervalMs = Seconds(settings, setting::kWishListingInterval, kDefaultWishListingIntervalSeconds);
    out.statusIntervalMs = Seconds(settings, setting::kWishStatusInterval, kDefaultWishStatusIntervalSeconds);
    // A negative count becomes 0, which AddLiveSources below reads as "status pages off".
    out.statusServers = std::max<std::int32_t>(0, settings.ReadInteger(setting::kWishStatusServers, kDefaultWishStatusServers));
    return out;
}

void AddLiveSources(LiveWishWatch& watch, const net::HttpClient& client, const LiveWishSettings& settings,
                    const std::vector<WatchedStation>& stations) {
    // An address such as "off" fails this test, so no listing source is added at all.
    if (net::IsHttpUrl(settings.listingUrl)) {
        ListingOptions options;
        options.url = settings.listingUrl;
        options.intervalMs = settings.listingIntervalMs;
        watch.AddSource(std::make_unique<DirectoryListingSource>(client, options));
    }
    // Without stations the status page source would watch no server, so it is only added when
    // there is a station to watch and at least one server is allowed.
    if (settings.statusServers > 0 && !stations.empty()) {
        StatusPageOptions options;
        options.intervalMs = settings.statusIntervalMs;
        options.maxServers = settings.statusServers;
        watch.AddSource(std::make_unique<StatusPageSource>(client, stations, options));
    }
}

}  // namespace wt
