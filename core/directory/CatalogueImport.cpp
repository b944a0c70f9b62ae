// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/CatalogueImport.h"

#include <algorithm>

#include "catalogue/StationCatalogue.h"
#include "catalogue/zDataset.h"
#include "net/HttpClient.h"
#include "platform/StringList.h"
#include "texts/UserTexts.h"
#include "update/StationMerge.h"

namespace wt {

namespace {

// Genre used when the caller gives none and the station has no first tag.
const char* const kDefaultImportGenre = texts::kImportedGenre;

std::string PathOf(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    return AsciiLower(path);
}

bool EndsWith(const std::string& s, std::string_view suffix) { return s.ends_with(suffix); }

}  // namespace

// A path ending ".m3u8" does not end with ".m3u", so HLS addresses pass the playlist test in
// CheckStation.
bool IsHlsStation(const DirectoryStation& s) { return s.hls || EndsWith(PathOf(s.StreamUrl()), ".m3u8"); }

// The tests run in order and the first failure is the answer. An empty address is NoAddress, not
// NotHttp, and a long playlist address is reported as Playlist.
StationRefusal CheckStation(const DirectoryStation& s) {
    const std::string& url = s.StreamUrl();
    if (url.empty()) return StationRefusal::NoAddress;
    if (!net::IsHttpUrl(url)) return StationRefusal::NotHttp;
    const std::string path = PathOf(url);
    if (EndsWith(path, ".m3u") || EndsWith(path, ".pls") || EndsWith(path, ".xspf") || EndsWith(path, ".asx"))
        return StationRefusal::Playlist;
    // The length test counts the whole address, query included, while the playlist test looks only
    // at the path.
    if (url.size() > static_cast<std::size_t>(kUrlSize)) return StationRefusal::UrlTooLong;
    return StationRefusal::None;
}

std::string RefusalMessage(StationRefusal refusal, const DirectoryStation& s) {
    switch (refusal) {
        case StationRefusal::None: return {};
        case StationRefusal::NoAddress: return texts::StationRefused(s.name, texts::kNoStreamAddress);
        case StationRefusal::NotHttp: return texts::StationRefused(s.name, texts::kNotHttpAddress);
        case StationRefusal::UrlTooLong:
            return texts::StationRefused(s.name, texts::AddressTooLong(s.StreamUrl().size(), kUrlSize));
        case StationRefusal::Playlist: return texts::StationRefused(s.name, texts::kPlaylistRefused);
    }
    return {};
}

// For example, 128 stays 128, while 40000 and -1 both become 0, which the catalogue reads as
// unknown.
std::int16_t CatalogueBitRate(std::int64_t bitrate) {
    return bitrate < 0 || bitrate > 32767 ? std::int16_t{0} : static_cast<std::int16_t>(bitrate);
}

StationRecord ToCatalogueStation(const DirectoryStation& s, const std::string& genre) {
    StationRecord record;
    record.Genre = genre;
    // A station without a name is titled by its stream address, so the title is never empty while
    // the address is not.
    record.Title = s.name.empty() ? s.StreamUrl() : s.name;
    record.URL = s.StreamUrl();
    record.BitRate = CatalogueBitRate(s.bitrate);
    return record;
}

void AddStations(StationMerger& merger, const std::vector<DirectoryStation>& stations, const std::string& genre,
                 const std::vector<std::string>& blackList, ImportSummary& summary) {
    const BitRateWindow everyBitRate;  // the user chose these stations: no bit-rate window
    for (const DirectoryStation& s : stations) {
        // Every station is counted as offered, refused ones included.
        ++summary.offered;
        const StationRefusal refusal = CheckStation(s);
        if (refusal != StationRefusal::None) {
            ++summary.refused;
            // Only UrlTooLong has its own count; NoAddress, NotHttp and Playlist all fall into
            // notStream.
            if (refusal == StationRefusal::UrlTooLong) ++summary.urlTooLong;
            else ++summary.notStream;
            summary.refusals.push_back(RefusalMessage(refusal, s));
            continue;
        }
        // The caller's genre wins over the station's tags; the default applies only when both are
        // empty.
        std::string stationGenre = genre.empty() ? s.FirstTag() : genre;
        if (stationGenre.empty()) stationGenre = kDefaultImportGenre;
        const StationRecord record = ToCatalogueStation(s, stationGenre);
        switch (merger.Offer(record, everyBitRate, blackList)) {
            case MergeOutcome::Added:
                ++summary.added;
                // Counts stations whose non-zero list figure CatalogueBitRate turned into 0, such
                // as 50000 or -1. A list figure of 0 is not counted.
                if (record.BitRate == 0 && s.bitrate != 0) ++summary.bitRateUnknown;
                // Each genre is listed once, in the order its first station was added.
                if (std::find(summary.addedGenres.begin(), summary.addedGenres.end(), stationGenre) ==
                    summary.addedGenres.end())
                    summary.addedGenres.push_back(stationGenre);
                break;
            case MergeOutcome::KnownUrl: ++summary.known; break;
            case MergeOutcome::Filtered: ++summary.blacklisted; break;
        }
    }
}

ImportSummary AddStationsToCatalogue(StationCatalogue& catalogue, const std::vector<DirectoryStation>& stations,
                                     const std::string& genre, const std::vector<std::string>& blackList) {
    StationMerger merger(catalogue);
    ImportSummary summary;
    // All of the list or none of it reaches the file: one replacement of the catalogue, so a
    // kill or a full disk half-way leaves the catalogue as it was.
    TzBulkChange bulk(catalogue.Dataset());
    AddStations(merger, stations, genre, blackList, summary);
    // Finish ends the bulk change outside the destructor, so a failure writing the file reaches
    // the caller instead of being swallowed.
    bulk.Finish();
    return summary;
}

std::string FormatImportSummary(const ImportSummary& s) {
    // The first sentence says all were added when added equals offered, which includes an empty
    // list (0 of 0).
    std::string text = s.added == s.offered ? texts::AddedAll(s.added) : texts::AddedSome(s.added, s.offered);
    // One sentence a line; each appended on its own (GCC 12 at -O3 misreads "\n" + text as an
    // overlapping copy).
    const auto line = [&text](const std::string& sentence) {
        text += '\n';
        text += sentence;
    };
    if (s.known > 0) line(texts::SkippedKnown(s.known));
    if (s.blacklisted > 0) line(texts::SkippedBlacklisted(s.blacklisted));
    // The refusal sentence is built from pieces appended without line breaks. Its last character,
    // whichever piece it came from, is then overwritten with a period.
    if (s.refused > 0) {
        line(texts::RefusedCount(s.refused));
        if (s.urlTooLong > 0) text += texts::RefusedLongAddress(s.urlTooLong);
        if (s.notStream > 0) text += texts::RefusedNoAddress(s.notStream);
        text.back() = '.';
    }
    if (s.bitRateUnknown > 0) line(texts::UnknownBitRates(s.bitRateUnknown));
    // After the counts, each refused station's message gets its own line, in list order.
    for (const std::string& refusal : s.refusals) line(texts::RefusedStation(refusal));
    return text;
}

}  // namespace wt
