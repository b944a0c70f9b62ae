#pragma once
// User texts: the wish list, its dialog and the wish search's status line.
#include <cstddef>
#include <string>
#include <string_view>

namespace wt::texts {

// ---- The wish search: its sources and what each one saw last ----
inline constexpr const char* kDirectoryListingSource = "directory listing";
inline constexpr const char* kStatusPagesSource = "status pages";
inline constexpr const char* kStationDirectorySource = "station directory";
inline std::string SourceNoAnswer(std::string_view source) { return std::string(source) + ": no answer"; }
inline std::string SourceHttpStatus(std::string_view source, long status) {
    return std::string(source) + ": HTTP " + std::to_string(status);
}
inline std::string SourceStreams(std::string_view source, std::size_t streams) {
    return std::string(source) + ": " + std::to_string(streams) + (streams == 1 ? " stream" : " streams");
}
inline std::string SourceServers(std::string_view source, long long withPage, std::size_t watched) {
    return std::string(source) + ": " + std::to_string(withPage) + " of " + std::to_string(watched) + " servers";
}
// "Looking at <summary>; <summary>", the line under the wish list.
inline constexpr const char* kLookingAt = "Looking at ";
// What the wish list shows of a wish's last match: when, on which station, from which
// source, and the song.
inline std::string LastMatched(std::string_view when, std::string_view station, std::string_view source,
                               std::string_view song) {
    return "Last matched " + std::string(when) + " on " + std::string(station) + " (" + std::string(source) +
           "): " + std::string(song);
}
inline std::string UnknownWishError(std::string_view wish) {
    return "Unknown error in the wish search for \"" + std::string(wish) + "\"";
}

// ---- The Manage Wish List dialog ----
inline constexpr const char* kWishListsTitle = "Wish-Lists";
inline constexpr const char* kAskWish =
    "Please enter a song name or artist. If Wavetrap finds\rany song name containing the string you "
    "entered,\rit will download the song automatically";
inline constexpr const char* kWishExists = "A Wish already exists with such string";
inline constexpr const char* kConfirmClearWishes = "This will delete all Wish-Lists\rAre you sure you want to continue?";
inline constexpr const char* kLastMatchName = "Last match";
inline constexpr const char* kClearAll = "Clear All";
inline constexpr const char* kNoWishSelected = "Select a wish to see when it last matched.";
inline constexpr const char* kNotMatchedYet = "Not matched yet.";

}  // namespace wt::texts
