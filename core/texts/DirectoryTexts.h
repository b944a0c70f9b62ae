#pragma once
// User texts: finding stations in the open radio directory and importing station lists.
#include <cstddef>
#include <string>
#include <string_view>

namespace wt::texts {

// ---- Station lists ----
inline constexpr const char* kM3uPlaylist = "M3U playlist";
inline constexpr const char* kPlsPlaylist = "PLS playlist";
inline constexpr const char* kXspfPlaylist = "XSPF playlist";
inline constexpr const char* kJsonExport = "radio-browser JSON export";
inline constexpr const char* kCsvStationList = "CSV station list";
inline constexpr const char* kUnknownListKind = "unknown";
inline constexpr const char* kCsvListRefused = "A CSV station list is read by the catalogue tool's CSV import.";
inline constexpr const char* kNotAStationList =
    "Not a station list: expected an M3U, PLS or XSPF playlist or a radio-browser JSON export.";
inline constexpr const char* kNotJson = "The station list is not valid JSON.";
inline constexpr const char* kNotJsonStations = "The station list is not a JSON array of stations.";
inline std::string CannotOpenList(std::string_view path, std::string_view reason) {
    return "Cannot open \"" + std::string(path) + "\": " + std::string(reason) + ".";
}
inline std::string ListNotAFile(std::string_view path) { return "\"" + std::string(path) + "\" is not a file."; }
inline std::string ListTooLarge(std::string_view path) {
    return "\"" + std::string(path) + "\" is too large for a station list (over 64 MB).";
}
inline std::string CannotReadList(std::string_view path) { return "Cannot read \"" + std::string(path) + "\"."; }

// ---- The directory's servers ----
inline std::string NoDirectoryServerFound(std::string_view host) {
    return "No radio-browser server found: " + std::string(host) + " could not be resolved.";
}
inline constexpr const char* kDirectoryAnswerTooLarge = "the answer is larger than 32 MB";
// Followed by the last server's failure.
inline constexpr const char* kNoDirectoryServerAnswered = "No station directory server answered. ";

// ---- Adding stations to the catalogue ----
inline constexpr const char* kImportedGenre = "Imported";
// Why one station is not added; each follows "\"<station>\": ".
// The three kinds that the summary counts as "without a stream address" say so in the same words.
inline constexpr const char* kNoStreamAddress = "without a stream address (the list gives none).";
inline constexpr const char* kNotHttpAddress = "without a stream address (its address is not http or https).";
inline constexpr const char* kHlsRefused = "an HLS stream, which cannot be recorded.";
inline constexpr const char* kPlaylistRefused = "without a stream address (its address is a playlist).";
inline std::string AddressTooLong(std::size_t length, int limit) {
    return "its stream address has " + std::to_string(length) + " characters; the catalogue holds at most " +
           std::to_string(limit) + ".";
}
inline std::string StationRefused(std::string_view station, std::string_view why) {
    return "\"" + std::string(station) + "\": " + std::string(why);
}

// The summary of an import, one sentence a line.
inline std::string StationCount(int n) { return std::to_string(n) + (n == 1 ? " station" : " stations"); }
inline std::string AddedAll(int added) { return "Added " + StationCount(added) + "."; }
inline std::string AddedSome(int added, int offered) {
    return "Added " + std::to_string(added) + " of " + StationCount(offered) + ".";
}
inline std::string SkippedKnown(int n) { return "Skipped " + StationCount(n) + " already in the catalogue."; }
inline std::string SkippedBlacklisted(int n) { return "Skipped " + StationCount(n) + " on the blacklist."; }
// "Refused 3 stations:" and then the kinds, each followed by a comma: the last comma becomes a full stop.
inline std::string RefusedCount(int n) { return "Refused " + StationCount(n) + ":"; }
inline std::string RefusedHls(int n) { return " " + std::to_string(n) + (n == 1 ? " HLS stream," : " HLS streams,"); }
inline std::string RefusedLongAddress(int n) { return " " + std::to_string(n) + " with an address over 200 characters,"; }
inline std::string RefusedNoAddress(int n) { return " " + std::to_string(n) + " without a stream address,"; }
inline std::string UnknownBitRates(int n) {
    return StationCount(n) + " added with bit rate 0 (unknown): the list's figure was outside 0 to 32767.";
}
inline std::string RefusedStation(std::string_view refusal) { return "Refused " + std::string(refusal); }

// ---- The Find Stations dialog ----
inline constexpr const char* kKbitPerSecond = " kbit/s";
inline constexpr const char* kAnyBitRate = "Any";
inline constexpr const char* kNameLabel = "Name:";
inline constexpr const char* kTagLabel = "Tag:";
inline constexpr const char* kCountryLabel = "Country:";
inline constexpr const char* kLanguageLabel = "Language:";
inline constexpr const char* kCodecLabel = "Codec:";
inline constexpr const char* kMinimumBitRateLabel = "Minimum bit rate:";
inline constexpr const char* kSearch = "Search";
inline constexpr const char* kStop = "Stop";
inline constexpr const char* kNameColumn = "Name";
inline constexpr const char* kTagsColumn = "Tags";
inline constexpr const char* kCountryColumn = "Country";
inline constexpr const char* kCodecColumn = "Codec";
inline constexpr const char* kBitRateWordsColumn = "Bit rate";
inline constexpr const char* kVotesColumn = "Votes";
inline constexpr const char* kStationsFound = "Stations found:";
inline constexpr const char* kAddToCatalogue = "Add to Catalogue";
inline constexpr const char* kTypeAndSearch = "Type what you look for and press Search.";
inline constexpr const char* kSearching = "Searching...";
inline constexpr const char* kSearchStopped = "Search stopped.";
inline constexpr const char* kHlsMark = " (HLS)";
inline constexpr const char* kAlreadyInCatalogue = "already in the catalogue.";
inline constexpr const char* kNoStationMatches = "No station matches.";
inline constexpr const char* kSelectStationsToAdd = "Select the stations to add.";
inline std::string FoundMostVoted(std::size_t n) {
    return "Found the " + std::to_string(n) + " stations with the most votes; narrow the search to see others.";
}
inline std::string FoundStations(std::size_t n) {
    return "Found " + std::to_string(n) + (n == 1 ? " station." : " stations.");
}

}  // namespace wt::texts
