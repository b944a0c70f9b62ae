// SPDX-License-Identifier: GPL-3.0-or-later
// Watched stations and "Save this song": channels that hold each song of a station in the
// spool (see engine/SongSpool.h) until a wish or the user asks for it, so that it is kept
// from its first second.
#include "DownloadColumns.h"
#include "MainWindow.h"
#include "NetListItem.h"
#include "RecordingsPage.h"

#include "platform/FileNames.h"
#include "platform/StringList.h"
#include "platform/TextEncoding.h"
#include "settings/SettingNames.h"
#include "texts/UserTexts.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace wt::ui {

namespace {
constexpr const char* kWishListFolder = "Wish List/";
}  // namespace

void TForm1::SetWatchWishes(const std::vector<std::string>& wishes) {
    watchWishes_ = wishes;
    if (!Radio) return;
    const std::string text = JoinLinesCrLf(wishes);
    for (TNetRadioChannel* channel : Radio->Channels())
        if (channel->IsWatching() && channel->ID != playSpoolId_) channel->SetWishes(text);
}

void TForm1::WatchSelectedStations() {
    if (!CanStartRips()) return;
    bool added = false;
    bool alreadyListed = false;
    for (TNetListItem* browseRow : SelectedBrowseRows()) {
        if (Radio->IsRipping(browseRow->URL) || Radio->WatchOf(browseRow->URL) || ContainsTitle(browseRow->text(0))) {
            alreadyListed = true;
            continue;
        }
        if (!AddWatchRow(browseRow->text(0), browseRow->text(1), browseRow->URL, browseRow->StationID)) return;
        added = true;
    }
    if (alreadyListed) dialogs_.ShowMessage(this, MessageKind::Warning, QString::fromUtf8(texts::kAlreadyRipping));
    if (added) TeSPageControl1->setCurrentIndex(1);
}

bool TForm1::AddWatchRow(const QString& caption, const QString& bitRate, const std::string& url,
                         std::int32_t stationId) {
    std::string genre;
    if (DataSetGoto(stationId)) genre = data_.Catalogue().CurrentStation().Genre;
    auto* row = new TNetListItem(TeListView1, {caption, bitRate, {}, {}, {}, {}, {}});
    row->URL = url;
    row->StationID = stationId;
    row->Watching = true;
    try {
        row->StartTick = clock_->TickCount();
        TNetRadioChannel* channel = Radio->StartWatch(url, data_.WorkingPath() + kWishListFolder,
                                                      JoinLinesCrLf(watchWishes_), caption.toStdString(), genre);
        row->Channel = channel;
        row->ChannelID = channel->ID;
        row->Started = true;
    } catch (const std::exception& failure) {
        // The row stays without a channel and is swept away.
        dialogs_.ShowMessage(this, MessageKind::Error, QString::fromStdString(failure.what()));
        return false;
    }
    std::vector<std::string> watched = data_.ReadList(setting::kWatchedStations);
    if (std::find(watched.begin(), watched.end(), url) != watched.end()) return true;
    watched.push_back(url);
    try {
        data_.Settings().WriteString(setting::kWatchedStations, JoinLinesCrLf(watched));
    } catch (const std::exception& error) {
        ReportHandlerError(error.what());  // watched all the same, for this session
    }
    return true;
}

void TForm1::RestoreWatchedStations() {
    if (!CanStartRips()) return;
    const std::vector<std::string> watched = data_.ReadList(setting::kWatchedStations);
    for (const std::string& url : watched) {
        if (url.empty() || Radio->WatchOf(url)) continue;
        // The catalogue's name for the station; a station deleted since is watched by its address.
        StationRecord found;
        data_.Catalogue().ForEachStation([&](const StationRecord& station) {
            if (found.ID == 0 && station.URL == url) found = station;
        });
        const QString caption = QString::fromStdString(DecodeText(found.ID ? found.Title : url));
        if (!AddWatchRow(caption, BitRateText(found.BitRate), url, found.ID)) return;
    }
}

void TForm1::ForgetWatchedStation(const std::string& url) {
    std::vector<std::string> watched = data_.ReadList(setting::kWatchedStations);
    const auto kept = std::remove(watched.begin(), watched.end(), url);
    if (kept == watched.end()) return;
    watched.erase(kept, watched.end());
    try {
        data_.Settings().WriteString(setting::kWatchedStations, JoinLinesCrLf(watched));
    } catch (const std::exception& error) {
        ReportHandlerError(error.what());
    }
}

void TForm1::SaveThisSong() {
    if (!Radio) return;
    // The Downloading page's selected rip or watch, else the station that plays: the song the
    // user sees named.
    if (TeSPageControl1->currentIndex() == 1) {
        TNetListItem* row = SelectedDownloadRow();
        if (TNetRadioChannel* channel = row && row->HasChannel() ? Radio->FindChannel(row->ChannelID) : nullptr)
            return channel->SaveCurrentSong(row->text(kSongColumn).toStdString());
    }
    if (TNetRadioChannel* channel = playSpoolId_ ? Radio->FindChannel(playSpoolId_) : nullptr)
        channel->SaveCurrentSong(playerTitle_);
}

void TForm1::PrepareSpoolOfPlayedStation(const std::string& url, const QString& caption) {
    StopPlayedStationSpool();
    if (!CanStartRips()) return;
    PlaySpool spool{url, data_.WorkingPath(), {}, caption};
    if (TNetListItem* browseRow = SelectedBrowseRow(); browseRow && browseRow->URL == url && DataSetGoto(browseRow->StationID)) {
        spool.genre = data_.Catalogue().CurrentStation().Genre;
        spool.folder += SanitizeFileName(spool.genre) + "/";
    }
    pendingPlaySpool_ = std::move(spool);
}

void TForm1::SpoolPlayedStation() {
    if (!pendingPlaySpool_ || !CanStartRips()) return;
    const PlaySpool spool = std::move(*pendingPlaySpool_);
    pendingPlaySpool_.reset();
    try {
        // A second connection to the station: the player decodes its own, this one keeps the bytes.
        playSpoolId_ = Radio->StartWatch(spool.url, spool.folder, "", spool.caption.toStdString(), spool.genre)->ID;
    } catch (const std::exception&) {
        // 198 channels run: the station plays all the same, without "Save this song".
        playSpoolId_ = 0;
    }
}

void TForm1::StopPlayedStationSpool() {
    pendingPlaySpool_.reset();
    playerTitle_.clear();
    if (Radio && playSpoolId_ != 0) Radio->StopRip(playSpoolId_);
    playSpoolId_ = 0;
}

void TForm1::NotifySongKept(TNetRadioChannel* sender, const std::string& path) {
    if (!songNotifier_ || !sender->IsWatching() || sender->ID == playSpoolId_) return;
    const std::size_t slash = path.rfind('/');
    const std::string name = path.substr(slash + 1);
    const std::string song = DecodeText(name.substr(0, name.rfind('.')));
    TNetListItem* row = GetListItem(sender->ID);
    const std::string station = row ? row->text(0).toStdString() : std::string();
    const QString folder = QString::fromStdString(path.substr(0, slash + 1));
    songNotifier_(QString::fromStdString(texts::WishedSongRecorded(song, station)), folder,
                  [this, song = QString::fromStdString(song)] { ShowInRecordings(song); });
}

void TForm1::ShowInRecordings(const QString& song) {
    BringToFront();
    TeSPageControl1->setCurrentWidget(recordings);
    // Its title finds the row: the filter wants every word typed, and " - " is in no field.
    const qsizetype dash = song.indexOf(QStringLiteral(" - "));
    recordings->Filter()->setText(dash < 0 ? song : song.mid(dash + 3));
}

}  // namespace wt::ui
