// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User texts: finding stations in the open radio directory and importing station lists.
#include "texts/Translate.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace wt::texts {

// ---- Station lists ----
inline const char* const kM3uPlaylist = Tr("M3U playlist");
inline const char* const kPlsPlaylist = Tr("PLS playlist");
inline const char* const kXspfPlaylist = Tr("XSPF playlist");
// Names the JSON station list by the directory it comes from, unlike the three playlist kinds
// above, which are named by format alone.
inline const char* const kJsonExport = Tr("radio-browser JSON export");
inline const char* const kCsvStationList = Tr("CSV station list");
// Lowercase and without a full stop, unlike the sentences below, so it can stand in the place of a
// list kind's name.
inline const char* const kUnknownListKind = Tr("unknown");
// A full sentence naming where a CSV list is read instead, while kCsvStationList above still gives
// that kind a name of its own.
inline const char* const kCsvListRefused = Tr("A CSV station list is read by the catalogue tool's CSV import.");
// Names the kinds that kM3uPlaylist, kPlsPlaylist, kXspfPlaylist and kJsonExport stand for, so if
// one of those kinds is added or dropped, this sentence has to change with it.
inline const char* const kNotAStationList = Tr("Not a station list: expected an M3U, PLS or XSPF playlist or a radio-browser JSON export.");
inline const char* const kNotJson = Tr("The station list is not valid JSON.");
// Distinct from kNotJson: this is for text that does parse as JSON but whose top level is not an
// array of stations.
inline const char* const kNotJsonStations = Tr("The station list is not a JSON array of stations.");
inline std::string CannotOpenList(std::string_view path, std::string_view reason) {
    // The quotes and the closing full stop are in the text, so reason should come without its own
    // stop: path "a.pls" and reason "No such file" give Cannot open "a.pls": No such file.
    return Format(Tr("Cannot open \"%1\": %2."), {path, reason});
}
inline std::string ListNotAFile(std::string_view path) { return Format(Tr("\"%1\" is not a file."), {path}); }
inline std::string ListTooLarge(std::string_view path) {
    // The 64 MB figure is written into the translated sentence rather than passed in, so changing
    // the size limit means changing this text and every translation of it.
    return Format(Tr("\"%1\" is too large for a station list (over 64 MB)."), {path});
}
inline std::string CannotReadList(std::string_view path) { return Format(Tr("Cannot read \"%1\"."), {path}); }

// ---- The directory's servers ----
inline std::string NoDirectoryServerFound(std::string_view host) {
    // Only the host name is inserted; the sentence supplies its own full stop.
    return Format(Tr("No radio-browser server found: %1 could not be resolved."), {host});
}
// A lowercase fragment without a full stop, so it reads as a reason set into another sentence
// rather than as a message on its own.
inline const char* const kDirectoryAnswerTooLarge = Tr("the answer is larger than 32 MB");
// Followed by the last server's failure.
inline const char* const kNoDirectoryServerAnswered = Tr("No station directory server answered. ");

// ---- Adding stations to the catalogue ----
inline const char* const kImportedGenre = Tr("Imported");
// Why one station is not added; each follows "\"<station>\": ".
// The three kinds that the summary counts as "without a stream address" say so in the same words.
inline const char* const kNoStreamAddress = Tr("without a stream address (the list gives none).");
inline const char* const kNotHttpAddress = Tr("without a stream address (its address is not http or https).");
inline const char* const kPlaylistRefused = Tr("without a stream address (its address is a playlist).");
// length and limit have different types (size_t and int). For example, 250 and 200 give: its
// stream address has 250 characters; the catalogue holds at most 200. It starts in lowercase, like
// the kinds above, so it can follow the quoted station name.
inline std::string AddressTooLong(std::size_t length, int limit) {
    return Format(Tr("its stream address has %1 characters; the catalogue holds at most %2."), {length, limit});
}
inline std::string StationRefused(std::string_view station, std::string_view why) {
    // Joins a station name and one of the reasons above: station "Radio A" with kNotHttpAddress
    // gives "Radio A": without a stream address (its address is not http or https).
    return Format(Tr("\"%1\": %2"), {station, why});
}

// The summary of an import, one sentence a line.
inline unsigned long long AsCount(int n) { return n < 0 ? 0 : static_cast<unsigned long long>(n); }
// AsCount only chooses the plural form; the figure printed is still added unchanged, so a negative
// count picks the form for 0 yet shows its own value.
inline std::string AddedAll(int added) { return Format(TrN("Added %1 station.", "Added %1 stations.", AsCount(added)), {added}); }
inline std::string AddedSome(int added, int offered) {
    // The plural form follows offered, not added: added 1 and offered 5 choose the plural
    // sentence, Added 1 of 5 stations.
    return Format(TrN("Added %1 of %2 station.", "Added %1 of %2 stations.", AsCount(offered)), {added, offered});
}
inline std::string SkippedKnown(int n) {
    return Format(TrN("Skipped %1 station already in the catalogue.", "Skipped %1 stations already in the catalogue.",
                      AsCount(n)),
                  {n});
}
inline std::string SkippedBlacklisted(int n) {
    return Format(TrN("Skipped %1 station on the blacklist.", "Skipped %1 stations on the blacklist.", AsCount(n)), {n});
}
// "Refused 3 stations:" and then the kinds, each followed by a comma: the last comma becomes a full stop.
inline std::string RefusedCount(int n) {
    // Uses TrN like the sentences above, while the kinds that follow it use Tr and so have one
    // form for every count.
    return Format(TrN("Refused %1 station:", "Refused %1 stations:", AsCount(n)), {n});
}
// The 200-character figure is fixed in the text, whereas AddressTooLong takes its limit as a
// parameter, so the two must be kept in step by hand.
inline std::string RefusedLongAddress(int n) { return Format(Tr(" %1 with an address over 200 characters,"), {n}); }
inline std::string RefusedNoAddress(int n) { return Format(Tr(" %1 without a stream address,"), {n}); }
// The range 0 to 32767 is part of the sentence; these stations still count as added, and the line
// reports only how many got bit rate 0.
inline std::string UnknownBitRates(int n) {
    return Format(TrN("%1 station added with bit rate 0 (unknown): the list's figure was outside 0 to 32767.",
                      "%1 stations added with bit rate 0 (unknown): the list's figure was outside 0 to 32767.", AsCount(n)),
                  {n});
}
// Puts Refused before a single refusal; given the text StationRefused builds, it yields Refused
// "Radio A": without a stream address (the list gives none).
inline std::string RefusedStation(std::string_view refusal) { return Format(Tr("Refused %1"), {refusal}); }

// ---- The Find Stations dialog ----
inline const char* const kKbitPerSecond = Tr(" kbit/s");
// Stands beside kKbitPerSecond, which begins with a space so that it can follow a number directly.
inline const char* const kAnyBitRate = Tr("Any");
inline const char* const kNameLabel = Tr("Name:");
inline const char* const kTagLabel = Tr("Tag:");
inline const char* const kCountryLabel = Tr("Country:");
inline const char* const kLanguageLabel = Tr("Language:");
inline const char* const kCodecLabel = Tr("Codec:");
inline const char* const kMinimumBitRateLabel = Tr("Minimum bit rate:");
inline const char* const kSearch = Tr("Search");
inline const char* const kStop = Tr("Stop");
inline const char* const kNameColumn = Tr("Name");
inline const char* const kTagsColumn = Tr("Tags");
inline const char* const kCountryColumn = Tr("Country");
inline const char* const kCodecColumn = Tr("Codec");
inline const char* const kBitRateWordsColumn = Tr("Bit rate");
inline const char* const kVotesColumn = Tr("Votes");
inline const char* const kStationsFound = Tr("Stations found:");
inline const char* const kAddToCatalogue = Tr("Add to Catalogue");
inline const char* const kTypeAndSearch = Tr("Type what you look for and press Search.");
inline const char* const kSearching = Tr("Searching...");
inline const char* const kSearchStopped = Tr("Search stopped.");
// Begins with a space so it can be appended straight after another text, in the same way as
// kKbitPerSecond.
inline const char* const kHlsMark = Tr(" (HLS)");
// Lowercase with a full stop, the same shape as the refusal reasons above that follow a quoted
// station name.
inline const char* const kAlreadyInCatalogue = Tr("already in the catalogue.");
inline const char* const kNoStationMatches = Tr("No station matches.");
inline const char* const kSelectStationsToAdd = Tr("Select the stations to add.");
// Uses Tr, not TrN, so there is only a plural form: n = 100 gives Found the 100 stations with the
// most votes; narrow the search to see others.
inline std::string FoundMostVoted(std::size_t n) {
    return Format(Tr("Found the %1 stations with the most votes; narrow the search to see others."), {n});
}
inline std::string FoundStations(std::size_t n) {
    // n is already unsigned, so it goes to TrN directly without passing through AsCount.
    return Format(TrN("Found %1 station.", "Found %1 stations.", n), {n});
}

}  // namespace wt::texts
