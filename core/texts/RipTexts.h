#pragma once
// User texts: the rips and their statuses in the Downloading list, the reasons a stream is
// refused, and the reasons a request to a server fails.
#include <string>
#include <string_view>

namespace wt::texts {

// ---- Statuses of a rip ----
inline constexpr const char* kConnecting = "Connecting...";
inline constexpr const char* kConnected = "Connected";
inline constexpr const char* kRipping = "Ripping";
inline constexpr const char* kReconnecting = "Reconnecting...";
inline constexpr const char* kCantPlay = "Can't play this stream.";
inline constexpr const char* kDiskFull = "Disk full. Stopped";
inline constexpr const char* kStopped = "Stopped";
// A song's file could not be written; the rip waits for the folder to take files again.
inline std::string CannotWriteTo(std::string_view folder) { return "Cannot write to " + std::string(folder); }

// ---- Streams that are refused (the status of the rip) ----
inline constexpr const char* kRefusedWebPage = "This address is a web page, not a radio stream. Stopped";
inline constexpr const char* kRefusedPlaylist = "This address is an HLS playlist, which cannot be ripped. Stopped";
inline constexpr const char* kRefusedVideo = "This address is a video stream, which cannot be ripped. Stopped";
inline constexpr const char* kRefusedNoAudio = "No MP3, AAC, Vorbis or Opus audio in this stream. Stopped";

// ---- The ripping manager ----
inline constexpr const char* kRipLimit = "You have reached the rip limit Wave Trap can support.";

// ---- The rip commands of the window ----
inline constexpr const char* kAlreadyRipping = "This Radio Station is already in ripping list.";
inline constexpr const char* kUnableToPlay = "Unable to play this station!";
inline constexpr const char* kInternalError = "An internal error has occured. Please contact software provider";
// A rip that shows no song name this long after it started is stopped with this status.
inline constexpr const char* kNoSongTitle = "No song title in 10 seconds. Stopped";
// The bit rate column of a wish rip's row.
inline constexpr const char* kWishListRow = "Wish List";

// ---- Recording options: what a rip keeps of the songs it hears ----
inline constexpr const char* kRecordingOptions = "Recording Options";
inline constexpr const char* kRecordingOptionsMenu = "Recording Options...";
inline constexpr const char* kPartialSongsLabel = "Partial songs (joined mid-song, cut by Stop or by an outage):";
inline constexpr const char* kPartialKeepApart = "Keep apart in the \"Incomplete\" folder";
inline constexpr const char* kPartialKeepWithOthers = "Keep with the whole songs";
inline constexpr const char* kRepeatedSongsLabel = "A song whose whole recording is already in its folder:";
inline constexpr const char* kRepeatedKeepBoth = "Keep both recordings";
inline constexpr const char* kRepeatedKeepLonger = "Keep the longer recording";
inline constexpr const char* kRepeatedSkip = "Skip it";
inline constexpr const char* kMinimumLengthLabel = "Whole songs shorter than this are not kept (0: any length):";
inline constexpr const char* kBoundaryLabel = "Look for the gap between two songs this far around a title change (0: cut at the title):";
inline constexpr const char* kSecondsSuffix = " s";
inline constexpr const char* kIgnoreStationTitles = "Empty titles and the station's own name name no song";
inline constexpr const char* kIgnoredTitlesLabel = "Titles that name no song (ads, jingles), one per line, * for any text:";

// ---- Why a request to a server failed: what went wrong, then the address in brackets ----
// "<what>: <detail> (<address>)", the shape every failure below shares.
inline std::string RequestFailure(std::string_view what, std::string_view detail, std::string_view url) {
    return std::string(what) + ": " + std::string(detail) + " (" + std::string(url) + ")";
}
inline std::string RequestRefused(std::string_view detail, std::string_view url) {
    return RequestFailure("Request refused", detail, url);
}
inline std::string CouldNotConnect(std::string_view detail, std::string_view url) {
    return RequestFailure("Could not connect", detail, url);
}
inline std::string CouldNotConnectInTime(std::string_view detail, std::string_view url) {
    return RequestFailure("Could not connect in time", detail, url);
}
inline std::string RequestTimedOut(std::string_view detail, std::string_view url) {
    return RequestFailure("Request timed out", detail, url);
}
inline std::string TooManyRedirects(std::string_view detail, std::string_view url) {
    return RequestFailure("Too many redirects", detail, url);
}
inline std::string TransferFailed(std::string_view detail, std::string_view url) {
    return RequestFailure("Transfer failed", detail, url);
}
inline std::string OnlyHttpAddresses(std::string_view url) {
    return "Only http and https addresses are supported (" + std::string(url) + ")";
}
inline constexpr const char* kOutOfRequestResources = "Out of resources for a request";
inline std::string RequestCancelled(std::string_view url) { return "Request cancelled (" + std::string(url) + ")"; }
inline std::string NoDataFor(long long milliseconds, std::string_view url) {
    return "No data for " + std::to_string(milliseconds) + " ms (" + std::string(url) + ")";
}
inline std::string RequestStoppedByReceiver(std::string_view url) {
    return "Request stopped by its receiver (" + std::string(url) + ")";
}
// "HTTP error 404 Not Found (<address>)"; the reason phrase is left out when the server sent none.
inline std::string HttpErrorStatus(long status, std::string_view reason, std::string_view url) {
    std::string text = "HTTP error " + std::to_string(status);
    if (!reason.empty()) text += " " + std::string(reason);
    return text + " (" + std::string(url) + ")";
}
inline std::string CouldNotCreate(std::string_view path) { return "Could not create " + std::string(path); }
inline std::string CouldNotStoreDownload(std::string_view url) {
    return "Could not store the download of " + std::string(url);
}
inline std::string CouldNotWrite(std::string_view path) { return "Could not write " + std::string(path); }

}  // namespace wt::texts
