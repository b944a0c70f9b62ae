// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryTestServer.h"

#include "platform/StringList.h"

namespace wt::test {

namespace {

// Answer treats everything after this prefix as the search text and passes it to PercentDecode, so
// a second query parameter after '&' would become part of the decoded search.
constexpr std::string_view kSearchPrefix = "/directory/?s=";
// The doubled slash matches the target a client sends when it joins RootUrl, which ends in '/',
// with PlaylistLink, which starts with '/'. A request for the single-slash path falls through to
// the final 404.
constexpr std::string_view kPlaylistPrefix = "//sbin/shoutcast-playlist.pls?rn=";

// Returns -1 for a character that is not a hex digit, so PercentDecode can keep a malformed escape
// as literal text.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Decoding runs left to right in one pass, so decoded output is never decoded again. For example,
// "rock%20%26%20roll" gives "rock & roll", "a+b" gives "a b", and a trailing "%2" or "%zz" is
// copied unchanged.
std::string PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // Joins the high and low nibble, so "%26" gives 2*16+6 = 38, which is '&'. Adding 2 to
            // i, plus the loop's ++i, skips both hex digits.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

DirectoryTestServer::DirectoryTestServer() {
    // Answer runs on the server's threads, which is why every member it reads is guarded by
    // mutex_.
    http_.SetHandler([this](const RecordedRequest& r) { return Answer(r); });
}

int DirectoryTestServer::AddStation(Station station) {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and follow insertion order. No station is ever removed, so ids stay dense,
    // and the n-th added station answers "rn=n".
    const int id = static_cast<int>(stations_.size()) + 1;
    stations_[id] = std::move(station);
    return id;
}

void DirectoryTestServer::SetNowPlaying(int id, const std::string& song) {
    std::lock_guard lock(mutex_);
    // at() throws std::out_of_range for an id that was never added, rather than inserting an empty
    // station.
    stations_.at(id).nowPlaying = song;
}

std::string DirectoryTestServer::PlaylistLink(int id) {
    // Returns a path and query with no host, so callers prepend RootUrl. For id 1 this gives
    // "/sbin/shoutcast-playlist.pls?rn=1&file=filename.pls".
    return "/sbin/shoutcast-playlist.pls?rn=" + std::to_string(id) + "&file=filename.pls";
}

// The station's fields are pasted in without HTML escaping. The first href is PlaylistLink(id), so
// a page reader that follows it reaches Answer's playlist branch.
std::string DirectoryTestServer::EntryHtml(int id, const Station& s) {
    return "<tr><td><a href=\"" + PlaylistLink(id) +
           "\"><img src=\"/images/tunein.gif\" border=\"0\"></a></td>\r\n"
           "<td><font face=\"Arial\" size=\"2\"><b>[" + s.genre + "]</font></b> "
           "<a id=\"listlinks\" target=\"_scurl\" href=\"http://example.invalid/" + std::to_string(id) +
           "\">" + s.name + "</a><br>\r\n"
           "<font color=\"#808080\" size=\"1\"><font color=\"#000000\">Now Playing:</font> " +
           s.nowPlaying + "</font></font></td></tr>\r\n";
}

std::vector<std::string> DirectoryTestServer::Searches() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so callers can read it while server threads keep
    // appending.
    return searches_;
}

std::size_t DirectoryTestServer::PlaylistRequests() const {
    std::lock_guard lock(mutex_);
    return playlistRequests_;
}

// The lock is held for the whole answer, so a concurrent SetNowPlaying lands either wholly before
// or wholly after a page is built.
ScriptedResponse DirectoryTestServer::Answer(const RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    const std::string_view target = request.target;
    if (target.starts_with(kSearchPrefix)) {
        const std::string query = PercentDecode(target.substr(kSearchPrefix.size()));
        searches_.push_back(query);
        std::string page = "<html><head><title>Station directory</title></head><body><table>\r\n";
        // An empty query lists no station. The map iterates in id order, so the page keeps
        // AddStation order. For example, "beatles" matches both "The Beatles - Help" and "BEATLES
        // - Yesterday".
        for (const auto& [id, s] : stations_)
            if (!query.empty() && (ContainsIgnoreCase(s.name, query) || ContainsIgnoreCase(s.genre, query) ||
                                   ContainsIgnoreCase(s.nowPlaying, query)))
                page += EntryHtml(id, s);
        page += "</table></body></html>\r\n";
        return ScriptedResponse::Ok(page);
    }
    if (target.starts_with(kPlaylistPrefix)) {
        // The request is counted before the id lookup, so requests for unknown ids are counted
        // too.
        ++playlistRequests_;
        // atoi stops at the first non-digit, so "1&file=filename.pls" gives 1. A non-numeric value
        // gives 0, which is never an id, so it ends in 404.
        const int id = std::atoi(std::string(target.substr(kPlaylistPrefix.size())).c_str());
        const auto it = stations_.find(id);
        if (it == stations_.end()) return ScriptedResponse::Status(404, "Not Found");
        const Station& s = it->second;
        // Without a custom body, the generated playlist has a single entry pointing at streamUrl,
        // titled with the station name, with length -1.
        const std::string body = s.playlistBody ? *s.playlistBody
                                                : "[playlist]\r\nnumberofentries=1\r\nFile1=" + s.streamUrl +
                                                      "\r\nTitle1=" + s.name + "\r\nLength1=-1\r\nVersion=2\r\n";
        return ScriptedResponse::Ok(body, "audio/x-scpls");
    }
    return ScriptedResponse::Status(404, "Not Found");
}

}  // namespace wt::test
