// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User texts: the catalogue update, its configuration dialog and the black list.
#include "texts/Translate.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wt::texts {

// ---- The catalogue update ----
inline const char* const kNewProgramVersion = Tr("A new version of Wavetrap is available.\rWould you like to update?");
// The English text is the catalogue's key, so changing even one character here loses its
// translation in every language until the catalogues are updated to match.
inline const char* const kNoUpdateConnection = Tr("Unable to connect to the update server!");
inline const char* const kUpdateDownloadFailed = Tr("Unable update database!");
// The two adjacent literals join at compile time into one message id, so a catalogue must hold
// them as a single string.
inline const char* const kNoUpdateServerOfferDirectory = Tr("No update server is set, so there is nothing to update from (enter one in Update "
    "Configuration).\rWould you like to find stations in the open radio directory instead?");
// This shares its first sentence with kNoUpdateServerOfferDirectory but is a separate message id,
// so each one is translated on its own.
inline const char* const kNoUpdateServer = Tr("No update server is set, so there is nothing to update from.\r"
    "Enter the address of an update server in Update Configuration to receive catalogue updates.");
inline const char* const kNoUpdate = Tr("There is no update avalaible at this moment.");
inline const char* const kOfferUpdate = Tr("Radio Station's database update is avalaible.\rWould you like to update now?");
inline const char* const kInvalidStation = Tr("Invalid Radio Station!");

// ---- The Update Configuration dialog and its black list ----
inline const char* const kHigherThan = Tr("Higher than:");
inline const char* const kLowerThan = Tr("Lower than:");
inline const char* const kAutoUpdate = Tr("Auto-Update");
inline const char* const kBitRateFilter = Tr("Update radio stations with BitRate");
inline const char* const kBlackList = Tr("Black List");
inline const char* const kUpdateServerGroup = Tr("Update Server");
inline const char* const kUpdateServerHint = Tr("http://host:port (empty: no updates)");
inline const char* const kUpdateServerLabel = Tr("Update server:");
inline const char* const kResetVersion = Tr("Reset Version");
// Tr runs on every call rather than once at start-up, and %1 takes the version as given, e.g. "7"
// gives "Catalogue version: 7".
inline std::string CatalogueVersion(std::string_view version) { return Format(Tr("Catalogue version: %1"), {version}); }
inline const char* const kAddBlackListTitle = Tr("Add BlackList");
inline const char* const kAddBlackListPrompt = Tr("Please enter Radio Station's Title you want to BlackList");
inline const char* const kAddBlackListExample = Tr("Example: Bob's radio station");

// ---- The progress window ----
inline const char* const kCancelProcessQuestion = Tr("Do you really want to CANCEL current process?");

// After a merge: how many stations the catalogue holds now.
inline std::string CatalogueUpdated(std::int64_t stations) {
    // The count goes in as decimal through FormatArg's integral constructor, e.g. 1200 gives "You
    // have now 1200 radio stations."; with Tr rather than TrN, a count of 1 keeps the plural
    // wording.
    return Format(Tr("Radio stations database has been updated.\rYou have now %1 radio stations."), {stations});
}
// The question before merging an unusually large update.
inline std::string LargeUpdateQuestion(std::int32_t stations) {
    // The three literals form one message id, so a translation must keep all three \r-separated
    // lines and the %1 that takes the decimal count.
    return Format(Tr("This catalogue update holds %1 radio stations, far more than usual.\r"
                     "Merging it takes a lot of memory and time.\rWould you like to merge it anyway?"),
                  {stations});
}

}  // namespace wt::texts
