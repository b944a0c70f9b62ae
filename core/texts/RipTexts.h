// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User texts: the rips and their statuses in the Downloading list, the reasons a stream is
// refused, and the reasons a request to a server fails.
#include "texts/Translate.h"

#include <string>
#include <string_view>

namespace wt::texts {

// ---- Statuses of a rip ----
inline const char* const kConnecting = Tr("Connecting...");
inline const char* const kConnected = Tr("Connected");
inline const char* const kRipping = Tr("Ripping");
// A watched station: connected, its songs held until a wish names one.
inline const char* const kWatching = Tr("Watching");
inline const char* const kReconnecting = Tr("Reconnecting...");
inline const char* const kCantPlay = Tr("Can't play this stream.");
inline const char* const kDiskFull = Tr("Disk full. Stopped");
inline const char* const kStopped = Tr("Stopped");
// A song's file could not be written; the rip waits for the folder to take files again.
inline std::string CannotWriteTo(std::string_view folder) { return Format(Tr("Cannot write to %1"), {folder}); }

// ---- Streams that are refused (the status of the rip) ----
inline const char* const kRefusedWebPage = Tr("This address is a web page, not a radio stream. Stopped");
inline const char* const kRefusedPlaylist = Tr("This address is a playlist of other addresses, not a stream. Stopped");
inline const char* const kRefusedVideo = Tr("This address is a video stream, which cannot be ripped. Stopped");
inline const char* const kRefusedNoAudio = Tr("No MP3, AAC, Vorbis or Opus audio in this stream. Stopped");
// ---- HLS stations that are refused ----
inline std::string RefusedHlsEncrypted(std::string_view method) {
    return Format(Tr("This HLS stream is encrypted (%1), which cannot be ripped. Stopped"), {method});
}
inline const char* const kRefusedHlsMp4 =
    Tr("This HLS stream sends fragmented MP4 or byte ranges, which cannot be ripped. Stopped");
inline const char* const kRefusedHlsAddress =
    Tr("This HLS playlist leads to an address that is not http or https. Stopped");
inline const char* const kRefusedHlsNested = Tr("This HLS playlist leads only to further playlists. Stopped");
inline const char* const kRefusedHlsPlaylistSize = Tr("This HLS playlist is too long for a radio station. Stopped");
inline std::string RefusedHlsSegmentSize(int megabytes) {
    return Format(Tr("A segment of this HLS stream is larger than %1 MB. Stopped"), {megabytes});
}
inline const char* const kRefusedHlsNoAudio = Tr("The segments of this HLS stream hold no MP3 or AAC audio. Stopped");
inline const char* const kRefusedHlsCodec =
    Tr("This HLS stream's audio cannot be ripped without re-encoding (neither MP3 nor AAC in ADTS). Stopped");

// ---- The history of recordings ----
inline std::string HistorySetAside(std::string_view setAside) {
    return Format(Tr("The history of recordings was damaged; it was set aside as \"%1\" and a new one started."),
                  {setAside});
}
inline std::string HistoryUnavailable(std::string_view reason) {
    return Format(Tr("The history of recordings cannot be written (%1)."), {reason});
}

// ---- A song's tags that could not be written (the file stays as received) ----
inline const char* const kTagUnknownKind = Tr("it is no MP3, AAC, Ogg Vorbis or Opus file");
inline const char* const kTagEmptyFile = Tr("the file is empty");
inline const char* const kTagUnreadableOgg = Tr("its Ogg stream cannot be read");
inline std::string TagFileUnreadable(std::string_view reason) { return Format(Tr("the file cannot be read (%1)"), {reason}); }
inline std::string TagFileUnwritable(std::string_view reason) {
    return Format(Tr("the tagged file cannot be written (%1)"), {reason});
}
// The rip's status: the song is kept, untagged.
inline std::string SongNotTagged(std::string_view file, std::string_view reason) {
    return Format(Tr("No tags in \"%1\": %2. The song is kept as received."), {file, reason});
}

// ---- The ripping manager ----
inline const char* const kRipLimit = Tr("You have reached the rip limit Wave Trap can support.");

// ---- The rip commands of the window ----
inline const char* const kAlreadyRipping = Tr("This Radio Station is already in ripping list.");
inline const char* const kUnableToPlay = Tr("Unable to play this station!");
inline const char* const kInternalError = Tr("An internal error has occured. Please contact software provider");
// A rip that shows no song name this long after it started is stopped with this status.
inline const char* const kNoSongTitle = Tr("No song title in 10 seconds. Stopped");
// The bit rate column of a wish rip's row.
inline const char* const kWishListRow = Tr("Wish List");

// ---- Recording options: what a rip keeps of the songs it hears ----
inline const char* const kRecordingOptions = Tr("Recording Options");
inline const char* const kRecordingOptionsMenu = Tr("Recording Options...");
inline const char* const kPartialSongsLabel = Tr("Partial songs (joined mid-song, cut by Stop or by an outage):");
inline const char* const kPartialKeepApart = Tr("Keep apart in the \"Incomplete\" folder");
inline const char* const kPartialKeepWithOthers = Tr("Keep with the whole songs");
inline const char* const kRepeatedSongsLabel = Tr("A song whose whole recording is already in its folder:");
inline const char* const kRepeatedKeepBoth = Tr("Keep both recordings");
inline const char* const kRepeatedKeepLonger = Tr("Keep the longer recording");
inline const char* const kRepeatedSkip = Tr("Skip it");
inline const char* const kMinimumLengthLabel = Tr("Whole songs shorter than this are not kept (0: any length):");
inline const char* const kBoundaryLabel = Tr("Look for the gap between two songs this far around a title change (0: cut at the title):");
inline const char* const kSecondsSuffix = Tr(" s");
inline const char* const kIgnoreStationTitles = Tr("Empty titles and the station's own name name no song");
inline const char* const kIgnoredTitlesLabel = Tr("Titles that name no song (ads, jingles), one per line, * for any text:");
inline const char* const kWriteTagsOption = Tr("Write tags into each song's file (artist, title, station, genre, date)");
inline const char* const kNamePatternLabel =
    Tr("File names in the station's folder (%artist% %title% %station% %genre% %date% %time% %n%, / between "
       "folders; empty: the title as the station sends it):");

// ---- Why a request to a server failed: what went wrong, then the address in brackets ----
// "<what>: <detail> (<address>)", the shape every failure below shares.
inline std::string RequestFailure(std::string_view what, std::string_view detail, std::string_view url) {
    return Format(Tr("%1: %2 (%3)"), {what, detail, url});
}
inline std::string RequestRefused(std::string_view detail, std::string_view url) {
    return RequestFailure(Tr("Request refused"), detail, url);
}
inline std::string CouldNotConnect(std::string_view detail, std::string_view url) {
    return RequestFailure(Tr("Could not connect"), detail, url);
}
inline std::string CouldNotConnectInTime(std::string_view detail, std::string_view url) {
    return RequestFailure(Tr("Could not connect in time"), detail, url);
}
inline std::string RequestTimedOut(std::string_view detail, std::string_view url) {
    return RequestFailure(Tr("Request timed out"), detail, url);
}
inline std::string TooManyRedirects(std::string_view detail, std::string_view url) {
    return RequestFailure(Tr("Too many redirects"), detail, url);
}
inline std::string TransferFailed(std::string_view detail, std::string_view url) {
    return RequestFailure(Tr("Transfer failed"), detail, url);
}
inline std::string OnlyHttpAddresses(std::string_view url) {
    return Format(Tr("Only http and https addresses are supported (%1)"), {url});
}
inline const char* const kOutOfRequestResources = Tr("Out of resources for a request");
inline std::string RequestCancelled(std::string_view url) { return Format(Tr("Request cancelled (%1)"), {url}); }
inline std::string NoDataFor(long long milliseconds, std::string_view url) {
    return Format(Tr("No data for %1 ms (%2)"), {milliseconds, url});
}
inline std::string RequestStoppedByReceiver(std::string_view url) {
    return Format(Tr("Request stopped by its receiver (%1)"), {url});
}
// "HTTP error 404 Not Found (<address>)"; the reason phrase is left out when the server sent none.
inline std::string HttpErrorStatus(long status, std::string_view reason, std::string_view url) {
    if (reason.empty()) return Format(Tr("HTTP error %1 (%2)"), {status, url});
    return Format(Tr("HTTP error %1 %2 (%3)"), {status, reason, url});
}
inline std::string CouldNotCreate(std::string_view path) { return Format(Tr("Could not create %1"), {path}); }
inline std::string CouldNotStoreDownload(std::string_view url) {
    return Format(Tr("Could not store the download of %1"), {url});
}
inline std::string CouldNotWrite(std::string_view path) { return Format(Tr("Could not write %1"), {path}); }

}  // namespace wt::texts
