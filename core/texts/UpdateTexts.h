#pragma once
// User texts: the catalogue update, its configuration dialog and the black list.
#include <cstdint>
#include <string>
#include <string_view>

namespace wt::texts {

// ---- The catalogue update ----
inline constexpr const char* kNewProgramVersion = "A new version of Wavetrap is available.\rWould you like to update?";
inline constexpr const char* kNoUpdateConnection = "Unable to connect to the update server!";
inline constexpr const char* kUpdateDownloadFailed = "Unable update database!";
inline constexpr const char* kNoUpdateServerOfferDirectory =
    "No update server is set, so there is nothing to update from (enter one in Update "
    "Configuration).\rWould you like to find stations in the open radio directory instead?";
inline constexpr const char* kNoUpdateServer =
    "No update server is set, so there is nothing to update from.\r"
    "Enter the address of an update server in Update Configuration to receive catalogue updates.";
inline constexpr const char* kNoUpdate = "There is no update avalaible at this moment.";
inline constexpr const char* kOfferUpdate = "Radio Station's database update is avalaible.\rWould you like to update now?";
inline constexpr const char* kInvalidStation = "Invalid Radio Station!";

// ---- The Update Configuration dialog and its black list ----
inline constexpr const char* kHigherThan = "Higher than:";
inline constexpr const char* kLowerThan = "Lower than:";
inline constexpr const char* kAutoUpdate = "Auto-Update";
inline constexpr const char* kBitRateFilter = "Update radio stations with BitRate";
inline constexpr const char* kBlackList = "Black List";
inline constexpr const char* kUpdateServerGroup = "Update Server";
inline constexpr const char* kUpdateServerHint = "http://host:port (empty: no updates)";
inline constexpr const char* kUpdateServerLabel = "Update server:";
inline constexpr const char* kResetVersion = "Reset Version";
inline std::string CatalogueVersion(std::string_view version) { return "Catalogue version: " + std::string(version); }
inline constexpr const char* kAddBlackListTitle = "Add BlackList";
inline constexpr const char* kAddBlackListPrompt = "Please enter Radio Station's Title you want to BlackList";
inline constexpr const char* kAddBlackListExample = "Example: Bob's radio station";

// ---- The progress window ----
inline constexpr const char* kCancelProcessQuestion = "Do you really want to CANCEL current process?";

// After a merge: how many stations the catalogue holds now.
inline std::string CatalogueUpdated(std::int64_t stations) {
    return "Radio stations database has been updated.\rYou have now " + std::to_string(stations) +
           " radio stations.";
}
// The question before merging an unusually large update.
inline std::string LargeUpdateQuestion(std::int32_t stations) {
    return "This catalogue update holds " + std::to_string(stations) + " radio stations, far more than usual.\r"
           "Merging it takes a lot of memory and time.\rWould you like to merge it anyway?";
}

}  // namespace wt::texts
