// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/NetRadio.h"

#include "engine/SongSpool.h"

#include <algorithm>

namespace wt {

TNetRadio::TNetRadio(Dispatcher& dispatcher, const RipOptions& options)
    : dispatcher_(dispatcher), options_(options) {
    // Runs before any channel exists, so no spool file of this manager is in use yet.
    RemoveStaleSpoolFiles(options_.Files(), SpoolFolder(options_));
}

TNetRadio::~TNetRadio() {
    // Every channel is asked to stop before any is joined, so their threads wind down together
    // rather than one after another.
    StopPlaying();
    StopAll();
    // Destroying a channel terminates it and joins its thread; ended_ is cleared after, by the
    // same means.
    channels_.clear();  // each channel joins its thread
    ended_.clear();
    stoppedPlayers_.clear();
}

TNetRadioChannel* TNetRadio::StartRip(const std::string& url, const std::string& folder,
                                      const std::string& wishes, const std::string& stationName,
                                      const std::string& genre) {
    return Start(url, folder, wishes, stationName, genre, false);
}

TNetRadioChannel* TNetRadio::StartWatch(const std::string& url, const std::string& folder,
                                        const std::string& wishes, const std::string& stationName,
                                        const std::string& genre) {
    return Start(url, folder, wishes, stationName, genre, true);
}

TNetRadioChannel* TNetRadio::WatchOf(const std::string& url) const {
    for (const auto& channel : channels_)
        if (channel->IsWatching() && !channel->Terminated() && channel->URL() == url) return channel.get();
    return nullptr;
}

TNetRadioChannel* TNetRadio::Start(const std::string& url, const std::string& folder, const std::string& wishes,
                                   const std::string& stationName, const std::string& genre, bool watch) {
    ReapFinished();
    // Lowest free id first: with 1, 2 and 4 taken the new channel gets 3. Slot 0 of idUsed_ is
    // never used.
    int id = 1;
    while (id <= kMaxRips && idUsed_[id]) ++id;
    if (id > kMaxRips) throw ERipLimit();
    idUsed_[id] = true;
    auto channel = std::make_unique<TNetRadioChannel>(id, wishes, dispatcher_, options_, watch);
    TNetRadioChannel* raw = channel.get();
    // Each relay reads the manager's handler when it fires, so the owner may set or replace
    // handlers after the channel has started.
    raw->OnStatus = [this](TNetRadioChannel* sender, const std::string& status) {
        if (OnStatus) OnStatus(sender, status);
    };
    raw->OnNewSong = [this](TNetRadioChannel* sender, const std::string& title) {
        if (OnNewSong) OnNewSong(sender, title);
    };
    raw->OnProgress = [this](std::int32_t channelId, std::int32_t kb) {
        if (OnProgress) OnProgress(channelId, kb);
    };
    raw->OnConnectionLost = [this](TNetRadioChannel* sender, const std::string& reason) {
        if (OnConnectionLost) OnConnectionLost(sender, reason);
    };
    raw->OnSongKept = [this](TNetRadioChannel* sender, const std::string& path) {
        if (OnSongKept) OnSongKept(sender, path);
    };
    raw->OnTagFailed = [this](TNetRadioChannel* sender, const std::string& text) {
        if (OnTagFailed) OnTagFailed(sender, text);
    };
    // The end of a channel goes through ChannelEnded, which reclaims it and its id before the
    // owner is told.
    raw->OnTerminating = [this](TNetRadioChannel* sender) { ChannelEnded(sender); };
    // Stored before its thread starts, so the thread's terminating hand-off can find it in
    // channels_.
    channels_.push_back(std::move(channel));
    raw->SetStationName(stationName);
    raw->SetGenre(genre);
    raw->SetFolder(folder);
    // The thread starts last, once name, genre and folder are set.
    raw->StartRip(url);
    return raw;
}

TNetRadioChannel* TNetRadio::FindChannel(std::int32_t id) const {
    for (const auto& channel : channels_)
        if (channel->ID == id) return channel.get();
    return nullptr;
}

void TNetRadio::StopRip(std::int32_t id) {
    if (TNetRadioChannel* channel = FindChannel(id)) channel->Terminate();
}

void TNetRadio::StopAll() {
    for (const auto& channel : channels_) channel->Terminate();
}

bool TNetRadio::IsRipping(const std::string& url) const {
    for (const auto& channel : channels_) {
        if (channel->Terminated() || channel->IsWishChannel() || channel->IsWatching()) continue;
        if (channel->URL() == url) return true;
    }
    return false;
}

std::vector<TNetRadioChannel*> TNetRadio::Channels() const {
    std::vector<TNetRadioChannel*> out;
    for (const auto& channel : channels_) out.push_back(channel.get());
    return out;
}

void TNetRadio::ChannelEnded(TNetRadioChannel* channel) {
    // Runs on the GUI thread while the channel's thread waits in its hand-off, so that channel
    // cannot be joined here.
    ReapFinished();
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [channel](const auto& c) { return c.get() == channel; });
    if (it == channels_.end()) return;
    // The channel's thread is still inside this hand-off: keep the object until it returns.
    ended_.push_back(std::move(*it));
    channels_.erase(it);
    // The id is free again at once; channel still points to a live object, now owned by ended_.
    idUsed_[channel->ID] = false;
    // The owner is told only after the channel has left channels_, so Channels() no longer lists
    // it.
    if (OnChannelTerminating) OnChannelTerminating(channel);
}

void TNetRadio::Play(const std::string& url) {
    // The old player is asked to stop before the new one is made, so only one plays at a time.
    StopPlaying();
    player_ = std::make_unique<StreamPlayer>(dispatcher_);
    player_->OnTitle = [this](const std::string& title) {
        if (OnPlayerTitle) OnPlayerTitle(title);
    };
    player_->OnFailure = [this] {
        if (OnPlayerFailed) OnPlayerFailed();
    };
    player_->PlayUrl(url);
}

void TNetRadio::PlayFile(const std::string& path) {
    StopPlaying();
    player_ = std::make_unique<StreamPlayer>(dispatcher_);
    player_->PlayFile(path);
}

void TNetRadio::StopPlaying() {
    // The player's thread may be waiting to hand a title to this (GUI) thread: never join it
    // here; it is freed once it has finished.
    std::erase_if(stoppedPlayers_, [](const auto& p) { return p->Finished(); });
    if (!player_) return;
    player_->RequestStop();
    stoppedPlayers_.push_back(std::move(player_));
}

void TNetRadio::ReapFinished() {
    // Only channels past their last hand-off are destroyed, so the join in their destructor cannot
    // wait on this GUI thread.
    std::erase_if(ended_, [](const auto& channel) { return channel->Finished(); });
}

}  // namespace wt
