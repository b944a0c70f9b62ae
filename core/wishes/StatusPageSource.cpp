// SPDX-License-Identifier: GPL-3.0-or-later
#include "wishes/StatusPageSource.h"

#include <algorithm>

#include "texts/UserTexts.h"
#include "wishes/LiveFetch.h"
#include "wishes/StatusPages.h"

namespace wt {

namespace {

constexpr const char* kIcecastStatusPath = "status-json.xsl";
constexpr const char* kShoutcastStatsPath = "stats?json=1";

// Stations are matched by path only, ignoring the host the server reports. The first station with
// that path wins.
const WatchedStation* StationAt(const std::vector<WatchedStation>& stations, const std::string& path) {
    for (const WatchedStation& station : stations)
        if (UrlPath(station.url) == path) return &station;
    return nullptr;
}

}  // namespace

StatusPageSource::StatusPageSource(const net::HttpClient& client, const std::vector<WatchedStation>& stations,
                                   StatusPageOptions options)
    : client_(client), options_(options) {
    // Stations are grouped by server root, and stations without one are skipped. A new root beyond
    // maxServers is dropped, but stations on roots already kept are still added. With maxServers 1
    // and stations A on h1, B on h2 and C on h1, h1 gets A and C and h2 is left out.
    for (const WatchedStation& station : stations) {
        const std::string root = ServerRoot(station.url);
        if (root.empty()) continue;
        auto known = std::find_if(servers_.begin(), servers_.end(), [&](const Server& s) { return s.root == root; });
        if (known == servers_.end()) {
            if (static_cast<int>(servers_.size()) >= options_.maxServers) continue;
            servers_.push_back(Server{root, ServerKind::Unknown, false, 0, {}});
            known = servers_.end() - 1;
        }
        known->stations.push_back(station);
    }
}

bool StatusPageSource::ServerDue(const Server& server, std::uint32_t nowMs) const {
    // A NoStatusPage server is never due, and a server never asked is due at once. The unsigned
    // subtraction stays right when the tick count wraps around.
    return server.kind != ServerKind::NoStatusPage && (!server.asked || nowMs - server.lastAskedMs >= options_.intervalMs);
}

bool StatusPageSource::Due(std::uint32_t nowMs) const {
    return std::any_of(servers_.begin(), servers_.end(), [&](const Server& s) { return ServerDue(s, nowMs); });
}

// The wishes are ignored: every mount is reported and the sieve does the matching.
std::vector<TWishInfo> StatusPageSource::Look(std::uint32_t nowMs, const std::vector<std::string>&,
                                              const AbortCheck& abort) {
    std::vector<TWishInfo> out;
    for (Server& server : servers_) {
        if (abort && abort()) break;
        if (!ServerDue(server, nowMs)) continue;
        server.asked = true;
        // The ask time is stored before polling, so a failed poll still waits a full interval
        // before the next try.
        server.lastAskedMs = nowMs;
        Poll(server, out, abort);
    }
    return out;
}

void StatusPageSource::Poll(Server& server, std::vector<TWishInfo>& out, const AbortCheck& abort) {
    auto fetch = [&](const char* path) {
        return FetchLive(client_, server.root + path, {}, options_.maxBytes, options_.timeoutMs, abort);
    };
    // The Icecast page is tried first unless the server is already known to be Shoutcast.
    if (server.kind != ServerKind::Shoutcast) {
        const LiveFetchResult page = fetch(kIcecastStatusPath);
        if (page.ok && ReadIcecast(server, page.body, out)) {
            server.kind = ServerKind::Icecast;
            return;
        }
        // A known Icecast server whose page fails is not tried as Shoutcast and keeps its kind.
        if (server.kind == ServerKind::Icecast) return;  // a bad moment of a known server
        // No answer at all says nothing about the server's pages: it is asked again later.
        if (page.status == 0 && !page.ok) return;
    }
    // Reached by Unknown servers that did answer the Icecast request, and by known Shoutcast
    // servers.
    if (server.kind != ServerKind::Icecast) {
        const LiveFetchResult page = fetch(kShoutcastStatsPath);
        if (page.ok && ReadShoutcast(server, page.body, out)) {
            server.kind = ServerKind::Shoutcast;
            return;
        }
    }
    if (abort && abort()) return;  // stopped: nothing was learnt about the server
    // Only an Unknown server that answered but gave no usable page becomes NoStatusPage. A known
    // Shoutcast server that fails stays Shoutcast.
    if (server.kind == ServerKind::Unknown) server.kind = ServerKind::NoStatusPage;
}

bool StatusPageSource::ReadIcecast(const Server& server, const std::string& page, std::vector<TWishInfo>& out) const {
    const auto mounts = ParseIcecastStatus(page);
    // An Icecast page that does not parse now (an unescaped quote in a title) may parse later.
    if (!mounts) return LooksLikeIcecastStatus(page);
    for (const StatusMount& mount : *mounts) {
        // Mounts whose type cannot be ripped are skipped; a mount without a type is kept.
        if (!mount.serverType.empty() && !CanRipServerType(mount.serverType)) continue;
        const std::string path = UrlPath(mount.listenUrl);
        // The server's own idea of its host name may differ from the address we reach it by.
        const WatchedStation* station = StationAt(server.stations, path);
        TWishInfo hit;
        hit.URL = station ? station->url : server.root + path.substr(1);
        hit.NowPlaying = mount.title;
        hit.Genre = station && !station->genre.empty() ? station->genre : mount.genre;
        hit.Station = station ? station->title : (!mount.serverName.empty() ? mount.serverName : hit.URL);
        out.push_back(std::move(hit));
    }
    return true;
}

bool StatusPageSource::ReadShoutcast(const Server& server, const std::string& page, std::vector<TWishInfo>& out) const {
    const auto stats = ParseShoutcastStats(page);
    if (!stats) return false;
    // The server counts as Shoutcast, but a stream that cannot be ripped gives no hit.
    if (!stats->serverType.empty() && !CanRipServerType(stats->serverType)) return true;
    const WatchedStation* station = StationAt(server.stations, stats->listenUrl.empty() ? "/" : stats->listenUrl);
    // An unmatched or missing stream path falls back to the server's first station. The
    // constructor only creates a server together with a station, so front() has an element.
    if (!station) station = &server.stations.front();
    TWishInfo hit;
    hit.URL = station->url;
    hit.NowPlaying = stats->title;
    hit.Genre = !station->genre.empty() ? station->genre : stats->genre;
    hit.Station = !station->title.empty() ? station->title : stats->serverName;
    out.push_back(std::move(hit));
    return true;
}

std::string StatusPageSource::Summary() const {
    // Only servers confirmed to be Icecast or Shoutcast count as having a page; the total counts
    // every watched server.
    const auto withPage = std::count_if(servers_.begin(), servers_.end(), [](const Server& s) {
        return s.kind == ServerKind::Icecast || s.kind == ServerKind::Shoutcast;
    });
    return texts::SourceServers(Name(), withPage, servers_.size());
}

std::vector<std::string> StatusPageSource::Servers() const {
    std::vector<std::string> roots;
    for (const Server& server : servers_) roots.push_back(server.root);
    return roots;
}

StatusPageSource::ServerKind StatusPageSource::KindOf(const std::string& serverRoot) const {
    for (const Server& server : servers_)
        if (server.root == serverRoot) return server.kind;
    // A root that is not watched is reported as Unknown.
    return ServerKind::Unknown;
}

}  // namespace wt
