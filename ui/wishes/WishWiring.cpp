// SPDX-License-Identifier: GPL-3.0-or-later
#include "WishWiring.h"

#include "NetListItem.h"

#include "platform/Clock.h"
#include "platform/StringList.h"
#include "platform/TextEncoding.h"
#include "texts/UserTexts.h"
#include "wishes/LiveWishSetup.h"

#include <algorithm>
#include <unordered_set>

namespace wt::ui {

namespace {

// The same format writes and parses the time in "WishMatches", and it keeps only minutes. Changing
// it would make stored lines fail to parse, and LoadMatches would skip them.
constexpr const char* kMatchTime = "yyyy-MM-dd HH:mm";

// A tab or line break from the network would break a stored match into wrong fields.
std::string OneField(std::string text) {
    // Each tab, CR or LF becomes a space, so "Song\tLive" is stored as "Song Live".
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

// The catalogue's stations for the status pages: the favourites' stations first, in group
// order, then every other station in catalogue order.
std::vector<WatchedStation> StationsToWatch(ProgramData& data) {
    std::vector<WatchedStation> out;
    std::vector<StationRecord> all;
    // All stations are gathered first so that each favourite ID can be looked up among them.
    data.Catalogue().ForEachStation([&](const StationRecord& station) { all.push_back(station); });
    std::unordered_set<std::int32_t> taken;
    auto add = [&](const StationRecord& station) {
        // IDs go into taken even when the URL is not HTTP. A station listed in two groups, or in a
        // group and in the catalogue, therefore appears once, at its first place.
        if (taken.insert(station.ID).second && net::IsHttpUrl(station.URL))
            out.push_back({station.URL, station.Title, station.Genre});
    };
    // kFavorites holds group names, and each group's list holds station IDs as decimal text
    // compared with to_string(ID). IDs not found in the catalogue are skipped.
    for (const std::string& group : data.ReadList(setting::kFavorites))
        for (const std::string& id : data.ReadList(group)) {
            const auto found = std::find_if(all.begin(), all.end(),
                                            [&](const StationRecord& s) { return std::to_string(s.ID) == id; });
            if (found != all.end()) add(*found);
        }
    for (const StationRecord& station : all) add(station);
    return out;
}

}  // namespace

WishWiring::WishWiring(const WindowParts& window, Dispatcher& dispatcher) : window_(window), dispatcher_(dispatcher) {
    WishSearchContext context;
    context.client = &http_;
    context.dispatcher = &dispatcher;
    std::string root =
        window.data.Settings().ReadString(setting::kDirectorySite, setting::DefaultText(setting::kDirectorySite));
    // The root always ends in a slash, so an empty setting becomes "/".
    if (root.empty() || root.back() != '/') root += '/';
    context.rootUrl = root;
    context.showError = [this](const std::string& message) {
        window_.dialogs.ShowMessage(window_.window, MessageKind::Error, QString::fromStdString(message));
    };
    searches_ = std::make_unique<WishSearches>(context);
    // With no sender the wish is passed as an empty string.
    searches_->OnWishFound = [this](TNetWishObject* sender, const TWishInfo& info) {
        Found(info, sender ? sender->Wish : std::string(), texts::kStationDirectorySource);
    };
    // Without a directory its search page is not asked; the live sources still are.
    hasDirectory_ = root != "/";
    // Stored matches load before the hooks are set, so the dialog's LastMatch sees them on first
    // open.
    LoadMatches();

    window.hooks.startWish = [this](const std::string& wish) { StartWish(wish); };
    window.hooks.manageWishList = [this] {
        WishSearchControl control;
        control.AddWish = [this](const std::string& wish) { StartWish(wish); };
        control.RemoveWish = [this](const std::string& wish) { RemoveWish(wish); };
        control.StopAllWishes = [this] { StopAllWishes(); };
        control.LastMatch = [this](const std::string& wish) { return LastMatch(wish); };
        control.LookingAt = [this] { return LookingAt(); };
        ProgramData& data = window_.data;
        // The dialog opens only when the lists are present, but the wish count is refreshed either
        // way.
        if (data.HasLists()) {
            TForm7 dialog(window_.window, window_.dialogs, data.Settings(), data.WishList(), data.NewWishes(),
                          control);
            dialog.exec();
        }
        window_.browse.ShowWishCount();
    };
}

// Both searches are released here, in this order, before http_ and the other members they were
// handed are destroyed.
WishWiring::~WishWiring() {
    live_.reset();
    searches_.reset();
}

void WishWiring::StartWish(const std::string& wish) {
    // The directory search runs only with a directory site; the live watch always runs.
    // liveWishes_ is not deduplicated here, because Done calls StopAllWishes before re-adding each
    // row.
    if (hasDirectory_) searches_->AddWish(wish);
    EnsureLiveWatch();
    liveWishes_.push_back(wish);
    if (live_) live_->SetWishes(liveWishes_);
    window_.rips.SetWatchWishes(liveWishes_);
}

void WishWiring::RemoveWish(const std::string& wish) {
    // Only the first exactly equal entry is removed, so the comparison is case-sensitive.
    searches_->RemoveWish(wish);
    const auto found = std::find(liveWishes_.begin(), liveWishes_.end(), wish);
    if (found != liveWishes_.end()) liveWishes_.erase(found);
    if (live_) live_->SetWishes(liveWishes_);
    window_.rips.SetWatchWishes(liveWishes_);
}

void WishWiring::StopAllWishes() {
    searches_->StopAllWishes();
    liveWishes_.clear();
    if (live_) live_->SetWishes({});
    window_.rips.SetWatchWishes({});
}

void WishWiring::EnsureLiveWatch() {
    // The live sources' settings and stations are read only when the watch is first made.
    if (live_) return;
    live_ = std::make_unique<LiveWishWatch>(dispatcher_, SystemClock::Instance());
    AddLiveSources(*live_, http_, ReadLiveWishSettings(window_.data.Settings()), StationsToWatch(window_.data));
    live_->OnWishFound = [this](const TWishInfo& info, const std::string& wish, const std::string& where) {
        Found(info, wish, where);
    };
    live_->Start();
}

void WishWiring::Found(const TWishInfo& info, const std::string& wish, const std::string& where) {
    // The key is the ASCII lower-cased wish, so a newer hit for any case variant replaces the
    // older one. The time is when the hit is handled here.
    matches_[AsciiLower(wish)] = Match{wish, QDateTime::currentDateTime(), DecodeText(info.Station),
                                       DecodeText(info.NowPlaying), where};
    // The rip first: a settings file that cannot be written must not cost the song.
    window_.rips.RipWishHit(info);
    // The whole match list is rewritten on every hit.
    SaveMatches();
}

QString WishWiring::LastMatch(const std::string& wish) const {
    // The lookup ignores ASCII case, matching the key used in Found.
    const auto found = matches_.find(AsciiLower(wish));
    if (found == matches_.end()) return {};
    const Match& match = found->second;
    return QString::fromStdString(texts::LastMatched(match.when.toString(QString::fromUtf8(kMatchTime)).toStdString(),
                                                     match.station, match.where, match.song));
}

void WishWiring::LoadMatches() {
    for (const std::string& line : window_.data.ReadList(setting::kWishMatches)) {
        const QStringList fields = QString::fromStdString(line).split(QLatin1Char('\t'));
        // The fields are wish, time, station, source and song, in the order SaveMatches writes
        // them. Lines with another field count, or with an unreadable time, are skipped. A later
        // line for the same lower-cased wish overwrites an earlier one.
        if (fields.size() != 5) continue;
        const QDateTime when = QDateTime::fromString(fields[1], QString::fromUtf8(kMatchTime));
        if (!when.isValid()) continue;
        const std::string wish = fields[0].toStdString();
        matches_[AsciiLower(wish)] =
            Match{wish, when, fields[2].toStdString(), fields[4].toStdString(), fields[3].toStdString()};
    }
}

void WishWiring::SaveMatches() {
    std::vector<std::string> lines;
    // The map iterates by lower-cased key, so lines are saved in that order rather than by time.
    for (const auto& [key, match] : matches_)
        lines.push_back(OneField(match.wish) + '\t' + match.when.toString(QString::fromUtf8(kMatchTime)).toStdString() +
                        '\t' + OneField(match.station) + '\t' + OneField(match.where) + '\t' + OneField(match.song));
    window_.data.Settings().WriteString(setting::kWishMatches, JoinLinesCrLf(lines));
}

QString WishWiring::LookingAt() const {
    // The result is empty until the live watch exists and has at least one summary. Otherwise it
    // is kLookingAt followed by the summaries joined with "; ".
    if (!live_) return {};
    QStringList parts;
    for (const std::string& summary : live_->Summaries()) parts << QString::fromStdString(summary);
    return parts.isEmpty() ? QString() : QString::fromUtf8(texts::kLookingAt) + parts.join(QStringLiteral("; "));
}

}  // namespace wt::ui
