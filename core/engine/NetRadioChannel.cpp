// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/NetRadioChannel.h"

#include "engine/IcyParser.h"
#include "engine/FrameLevel.h"
#include "engine/IcyStream.h"
#include "engine/StationReceiver.h"
#include "engine/SongFiling.h"
#include "engine/SongNamePattern.h"
#include "engine/SongSpool.h"
#include "engine/StreamKind.h"
#include "history/HistoryWriter.h"
#include "net/UrlHost.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "platform/StringList.h"
#include "platform/TextEncoding.h"
#include "tags/TagWriter.h"
#include "texts/UserTexts.h"

#include <algorithm>

namespace wt {

namespace {
using texts::kCantPlay;
using texts::kConnected;
using texts::kConnecting;
using texts::kDiskFull;
using texts::kReconnecting;
using texts::kRipping;
using texts::kStopped;

// Progress is posted at most this often per rip (and when a song starts).
constexpr auto kProgressInterval = std::chrono::milliseconds(1000);
constexpr auto kFlushInterval = std::chrono::seconds(1);
constexpr auto kWaitingCutPause = std::chrono::seconds(1);
// Bytes looked at for a web page or playlist in place of audio.
constexpr std::size_t kSniffBytes = 64;
// How far into a wish rip its server's burst of past audio may reach: Icecast sends 64 KB by
// default; twice that covers servers set a little higher.
constexpr std::uint64_t kWishBurstBytes = 128 * 1024;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool HasWish(const std::string& wishes) {
    for (const auto& line : SplitLines(wishes))
        if (!line.empty()) return true;
    return false;
}
}  // namespace

TNetRadioChannel::TNetRadioChannel(std::int32_t id, const std::string& wishes, Dispatcher& dispatcher,
                                   const RipOptions& options, bool watch)
    : ID(id),
      dispatcher_(dispatcher),
      options_(options),
      wishRip_(!watch && HasWish(wishes)),
      watching_(watch),
      replay_({[this](bool seamless, std::string_view next) {
                   if (seamless || cutter_.Continues(next)) return;
                   cutter_.Restart();
                   ConnectionBroke();
               },
               [this](const char* data, std::size_t size) { cutter_.Feed(data, size); },
               [this](const std::string& text) { TitleText(text); }}),
      cutter_([this](const char* data, std::size_t size, std::uint64_t position,
                     bool isFrame) { Frame(data, size, position, isFrame); },
               [this](const std::string& title, std::uint64_t position) { Announce(title, position); }),
      writer_(options_.Files()) {
    for (auto& wish : SplitLines(wishes)) wishes_.push_back(std::move(wish));
}

TNetRadioChannel::~TNetRadioChannel() {
    Terminate();
    if (thread_.joinable()) thread_.join();
}

void TNetRadioChannel::SetFolder(const std::string& folder) {
    {
        std::lock_guard<std::mutex> lock(lock_);
        folder_ = WithTrailingSlash(folder);
    }
    // A folder that cannot be made shows when the first song is written into it.
    static_cast<void>(options_.Files().CreateFolders(folder));
}

void TNetRadioChannel::StartRip(const std::string& url) {
    {
        std::lock_guard<std::mutex> lock(lock_);
        url_ = url;
    }
    thread_ = std::thread([this] { Body(); });
}

void TNetRadioChannel::SetStationName(const std::string& name) { stationName_ = name; }

void TNetRadioChannel::Terminate() {
    {
        std::lock_guard<std::mutex> lock(pauseLock_);
        terminated_ = true;
    }
    pauseWake_.notify_all();
}

std::string TNetRadioChannel::URL() const {
    std::lock_guard<std::mutex> lock(lock_);
    return url_;
}

std::string TNetRadioChannel::Folder() const {
    std::lock_guard<std::mutex> lock(lock_);
    return folder_;
}

std::string TNetRadioChannel::SongFile() const {
    std::lock_guard<std::mutex> lock(lock_);
    return songFile_;
}

bool TNetRadioChannel::MatchesWish(const std::string& title) const {
    std::lock_guard<std::mutex> lock(lock_);
    for (const auto& wish : wishes_)
        if (!wish.empty() && ContainsIgnoreCase(title, wish)) return true;
    return false;
}

void TNetRadioChannel::SetWishes(const std::string& wishes) {
    {
        std::lock_guard<std::mutex> lock(lock_);
        wishes_ = SplitLines(wishes);
    }
    wishesChanged_ = true;
}

void TNetRadioChannel::SaveCurrentSong(const std::string& title) {
    {
        std::lock_guard<std::mutex> lock(lock_);
        saveTitle_ = Trimmed(title);
    }
    saveAsked_ = true;
}

void TNetRadioChannel::SetStatus(const std::string& status) {
    if (status == lastStatus_) return;
    lastStatus_ = status;
    dispatcher_.Synchronize([this, &status] {
        if (OnStatus) OnStatus(this, status);
    });
}

void TNetRadioChannel::Abort(const std::string& status) {
    abort_ = true;
    SetStatus(status);
}

void TNetRadioChannel::Pause(int ms, const std::string& probeUrl) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    const auto probe = std::chrono::milliseconds(std::max(options_.probeMs, 1));
    std::unique_lock<std::mutex> lock(pauseLock_);
    for (;;) {
        const auto next = probeUrl.empty() ? until : std::min(until, std::chrono::steady_clock::now() + probe);
        if (pauseWake_.wait_until(lock, next, [this] { return terminated_.load(); })) return;
        if (std::chrono::steady_clock::now() >= until) return;
        lock.unlock();
        const bool back = StationPortAnswers(probeUrl, std::max(options_.probeMs / 2, 100));
        lock.lock();
        if (back) return;
    }
}

void TNetRadioChannel::Body() {
    const std::string url = URL();
    stationUrl_ = url;
    IcyStreamHandlers handlers;
    handlers.onConnected = [this](const std::string& contentType) { ConnectionOpened(contentType); };
    handlers.onStationName = [this](const std::string& name) {
        if (stationName_.empty()) stationName_ = Trimmed(DecodeText(name));
    };
    handlers.onAudio = [this](const char* data, std::size_t size) { ReceivedAudio(data, size); };
    handlers.onMeta = [this](const std::string& text) {
        if (!StopNow()) replay_.Meta(text);
    };
    handlers.stopRequested = [this] { return StopNow(); };
    handlers.onTick = [this] { Tick(); };
    IcyStreamOptions streamOptions;
    streamOptions.connectTimeoutMs = options_.connectTimeoutMs;
    streamOptions.stallSeconds = options_.stallSeconds;
    streamOptions.batchMs = options_.batchMs;
    streamOptions.firstByteTimeoutMs = options_.firstByteTimeoutMs;
    streamOptions.playlistReloadMs = options_.playlistReloadMs;
    StationReceiver receiver;  // ICY or HLS, and where an HLS station's last connection left off

    SetStatus(kConnecting);
    // Connections that failed one after the other; a connection that delivers audio resets it.
    int failures = 0;
    for (;;) {
        connectionAudio_ = false;
        sniffed_.clear();
        // A server may start a new connection with audio it sent before.
        if (everReceived_) replay_.Reconnected();
        IcyStreamOutcome outcome = receiver.Receive(url, handlers, streamOptions);
        if (!abort_) replay_.Finish();
        if (StopNow()) break;
        if (outcome.result == IcyStreamResult::BadUrl) {
            SetStatus(kCantPlay);
            break;
        }
        if (outcome.result == IcyStreamResult::Refused) {
            SetStatus(outcome.reason);
            break;
        }
        failures = connectionAudio_ ? 0 : failures + 1;
        if (!everReceived_ && failures >= options_.firstConnectAttempts) {
            SetStatus(kCantPlay);
            break;
        }
        SetStatus(kReconnecting);
        dispatcher_.Synchronize([this, &outcome] {
            if (OnConnectionLost) OnConnectionLost(this, outcome.reason);
        });
        const int doublings = std::min(std::max(failures - 1, 0), 16);
        // A server that could not be reached is tried again as soon as its port answers.
        Pause(static_cast<int>(std::min<long long>(static_cast<long long>(options_.firstPauseMs) << doublings,
                                                   options_.maxPauseMs)),
              outcome.unreachable ? url : std::string());
        if (terminated_) break;
    }

    {
        std::lock_guard<std::mutex> lock(lock_);
        url_.clear();
    }
    // The frame in progress is incomplete and dropped; the rest of the song is kept, as a
    // partial song.
    finalCut_ = true;  // a cut still waiting for its gap opens the new song's file all the same
    ResolveWaitingCut();
    EndSong(false);
    SetStatus(kStopped);
    dispatcher_.Synchronize([this] {
        if (OnTerminating) OnTerminating(this);
    });
    finished_ = true;
}

void TNetRadioChannel::ConnectionOpened(const std::string& contentType) {
    contentType_ = contentType;
    cutter_.SetContentType(contentType);
    std::string refusal = RefusalOfStream(contentType, {});
    if (!refusal.empty()) return Abort(refusal);
    SetStatus(kConnected);
    SetStatus(writeFailed_ ? lastStatus_ : watching_ ? texts::kWatching : kRipping);
}

void TNetRadioChannel::ReceivedAudio(const char* data, std::size_t size) {
    // Once asked to stop, the rest of a received buffer is dropped.
    if (StopNow()) return;
    if (sniffed_.size() < kSniffBytes) {
        sniffed_.append(data, std::min(size, kSniffBytes - sniffed_.size()));
        std::string refusal = RefusalOfStream(contentType_, sniffed_);
        if (!refusal.empty()) return Abort(refusal);
    }
    connectionAudio_ = true;
    everReceived_ = true;
    lastAudio_ = std::chrono::steady_clock::now();
    replay_.Audio(data, size);
    if (!cutter_.Kind() && cutter_.BytesWithoutSync() > options_.maxBytesWithoutFrames) Abort(texts::kRefusedNoAudio);
}

void TNetRadioChannel::TitleText(const std::string& metadata) {
    // An Ogg stream's titles are the ones in its comment headers.
    if (cutter_.IsOgg()) return;
    auto parsed = ExtractStreamTitle(metadata);
    if (!parsed) return;
    Announce(Trimmed(DecodeText(*parsed)), cutter_.Position());
}

void TNetRadioChannel::Announce(const std::string& title, std::uint64_t position) {
    // Without the rule that ignores them, an empty title names no song: the audio goes on into
    // the current file.
    if (title.empty() && !options_.songs.ignoreStationTitles) return;
    // An Ogg stream chains untitled logical streams onto the song before them: they stay in its
    // file, which remains one playable chained Ogg file.
    if (title.empty() && cutter_.IsOgg()) return;
    // Stations repeat the title in progress; a new connection's first title starts a song even
    // when it repeats the last one (what came before it is not known to be the same song).
    if (connectionTitle_ && title == *connectionTitle_) return;
    // After an outage the file of what came before the first title goes on when that title is
    // the one it is named after: both are the same partial song.
    if (!connectionTitle_ && orphan_ && title == lastTitle_ && !pendingTitle_) {
        connectionTitle_ = title;
        return;
    }
    // The song starts with the first frame (or page) that begins at or after this byte; it
    // starts whole when a title came before it on this connection.
    pendingWholeStart_ = connectionTitle_.has_value();
    connectionTitle_ = title;
    pendingTitle_ = title;
    pendingAt_ = position;
}

void TNetRadioChannel::Frame(const char* data, std::size_t size, std::uint64_t position, bool isFrame) {
    if (StopNow()) return;
    if (saveAsked_ || wishesChanged_) KeepAskedSong();
    if (burstTitle_ && position >= kWishBurstBytes) {
        // The unwished title outlived the burst: it is what the station plays now.
        std::string title = std::move(*burstTitle_);
        burstTitle_.reset();
        ++songCount_;
        NotifyNewSong(title);
        return Abort(kStopped);
    }
    // A station that changes from MP3 to AAC or back: the song so far keeps its file, and the rest
    // of it goes into a file of the new kind (both partial: neither holds the whole song).
    if (isFrame && writer_.IsOpen() && !cutter_.IsOgg() && fileKind_ && cutter_.Kind() != fileKind_) FormatChanged();
    if (pendingTitle_ && isFrame && position >= pendingAt_) {
        std::string title = std::move(*pendingTitle_);
        pendingTitle_.reset();
        ResolveWaitingCut();
        TitleFrame(title, pendingWholeStart_);  // a new file gets at least the frame that starts it
        if (StopNow()) return;
    }
    Write(data, size, isFrame);
    if (waiting_) {
        if (waiting_->waited >= options_.songs.boundarySeconds) {
            ResolveWaitingCut();
        } else if (waiting_->sinceGap && *waiting_->sinceGap >= kShortestGapSeconds && !ResolveWaitingCut(true)) {
            waiting_->sinceGap.reset();  // the window as a whole sees no gap there: wait on
        }
    }
}

bool TNetRadioChannel::SearchesBoundary() const {
    const auto kind = cutter_.Kind();
    return options_.songs.boundarySeconds > 0 && writer_.IsOpen() && !cutter_.IsOgg() &&
           (kind == AudioKind::Mp3 || kind == AudioKind::Aac);
}

void TNetRadioChannel::TitleFrame(const std::string& title, bool wholeStart) {
    if (!SearchesBoundary()) return StartSong(title, wholeStart);
    // A title that lags its song finds the gap in the audio already written: the new song
    // starts at once. Otherwise the gap is looked for in the audio still to come.
    const std::uint64_t offset = writer_.Bytes();
    std::vector<FrameLevelEntry> behind;
    for (const auto& frame : recent_) behind.push_back(frame.level);
    const std::size_t from = recent_.empty() ? 0 : [&] {
        double seconds = 0;
        std::size_t i = recent_.size();
        while (i > 0 && seconds + recent_[i - 1].level.seconds <= options_.songs.boundarySeconds)
            seconds += recent_[--i].level.seconds;
        return i;
    }();
    behind.erase(behind.begin(), behind.begin() + static_cast<std::ptrdiff_t>(from));
    if (auto gap = QuietestStretch(behind, behind.size())) return CutAt(from + *gap, title, wholeStart);
    waiting_ = WaitingCut{title, wholeStart, offset, 0.0, GapLevel(behind), 0.0, std::nullopt};
    // A gap that began before the title counts from its start.
    for (auto frame = behind.rbegin(); waiting_->quiet && frame != behind.rend() && frame->level &&
                                       *frame->level <= *waiting_->quiet;
         ++frame)
        waiting_->quietRun += frame->seconds;
}

bool TNetRadioChannel::ResolveWaitingCut(bool onlyPastGap) {
    if (!waiting_) return false;
    // The title's frame and the window either side of it.
    std::size_t titleIndex = recent_.size();
    for (std::size_t i = 0; i < recent_.size(); ++i)
        if (recent_[i].offset >= waiting_->offset) {
            titleIndex = i;
            break;
        }
    std::size_t from = titleIndex;
    for (double seconds = 0; from > 0 && seconds + recent_[from - 1].level.seconds <= options_.songs.boundarySeconds;)
        seconds += recent_[--from].level.seconds;
    std::vector<FrameLevelEntry> window;
    for (std::size_t i = from; i < recent_.size(); ++i) window.push_back(recent_[i].level);
    const auto gap = QuietestGap(window, titleIndex - from);
    if (onlyPastGap) {
        // A title that comes with its song has its gap right at it: once the gap is over and
        // the next song is clearly under way, the cut need not wait for the rest of the window.
        if (!gap || gap->end >= window.size()) return false;
        double after = 0;
        for (std::size_t i = gap->end; i < window.size(); ++i) after += window[i].seconds;
        if (after < kShortestGapSeconds) return false;
    }
    WaitingCut cut = std::move(*waiting_);
    waiting_.reset();
    CutAt(gap ? from + gap->start : titleIndex, cut.title, cut.wholeStart);
    return true;
}

void TNetRadioChannel::CutAt(std::size_t index, const std::string& title, bool wholeStart) {
    // The frames from the cut on leave the ending song's file for the new song's.
    std::string tail;
    std::vector<RecentFrame> moved;
    if (index < recent_.size() && writer_.IsOpen()) {
        const std::uint64_t offset = recent_[index].offset;
        if (writer_.TakeTail(offset, &tail)) {
            for (std::size_t i = index; i < recent_.size(); ++i) {
                moved.push_back({recent_[i].offset - offset, recent_[i].level});
                songSeconds_ -= recent_[i].level.seconds;
            }
        }
    }
    StartSong(title, wholeStart);
    if (tail.empty() || !writer_.IsOpen()) return;  // an item that is not kept takes its audio along
    if (!writer_.Append(tail.data(), tail.size())) return WriteFailed();
    for (const auto& frame : moved) {
        recent_.push_back(frame);
        recentSeconds_ += frame.level.seconds;
        songSeconds_ += frame.level.seconds;
    }
    if (!FlushFirstAudio()) return WriteFailed();
    ReportProgress(false);
}

void TNetRadioChannel::Write(const char* data, std::size_t size, bool isFrame) {
    if (!writer_.IsOpen()) return;  // before the first title, or the file failed
    if (held_ != Hold::No && !waiting_ && SpoolIsFull(options_, songSeconds_)) RestartHeldSong();
    if (!writer_.IsOpen()) return;
    const std::uint64_t offset = writer_.Bytes();
    if (!writer_.Append(data, size) || !FlushFirstAudio()) return WriteFailed();
    FrameLevelEntry level;
    if (isFrame) {
        if (auto kind = cutter_.Kind(); kind == AudioKind::Mp3 || kind == AudioKind::Aac) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
            if (auto header = ParseFrameHeader(*kind, bytes, size)) level.seconds = FrameSeconds(*header);
            if (SearchesBoundary()) level.level = FrameLevel(*kind, bytes, size);
        }
    }
    songSeconds_ += level.seconds;
    if (waiting_) {
        waiting_->waited += level.seconds;
        if (waiting_->quiet && level.level) {
            if (*level.level <= *waiting_->quiet) {
                waiting_->quietRun += level.seconds;
            } else {
                if (waiting_->quietRun >= kShortestGapSeconds) waiting_->sinceGap = 0.0;
                if (waiting_->sinceGap) *waiting_->sinceGap += level.seconds;
                waiting_->quietRun = 0;
            }
        }
    }
    if (SearchesBoundary()) {
        recent_.push_back({offset, level});
        recentSeconds_ += level.seconds;
        // Enough for a window either side of a title that waits for its gap.
        const double keep = 2.0 * options_.songs.boundarySeconds + 1.0;
        while (!recent_.empty() && recentSeconds_ - recent_.front().level.seconds >= keep) {
            recentSeconds_ -= recent_.front().level.seconds;
            recent_.pop_front();
        }
    }
    ReportProgress(false);
}

void TNetRadioChannel::KeepAskedSong() {
    // A title announced and not yet cut (its gap may still be ahead): the request is for the
    // song it names, which has no file of its own yet.
    if (waiting_ || pendingTitle_) return;
    bool save = false;
    if (saveAsked_) {
        std::string wanted;
        {
            std::lock_guard<std::mutex> lock(lock_);
            wanted = saveTitle_;
        }
        // A song asked for by its title waits for that title; it lapses two songs on.
        save = wanted.empty() || wanted == lastTitle_;
        if (save || songsSinceSaveAsked_ >= 2) {
            saveAsked_ = false;
            songsSinceSaveAsked_ = 0;
        }
    }
    const bool wishesChanged = wishesChanged_.exchange(false);
    if (held_ != Hold::Song) return;  // kept already, nothing to keep, or an ignored item
    const bool wished = wishesChanged && MatchesWish(lastTitle_);
    if (!save && !wished) return;
    const std::string folder = songWholeStart_ ? songFolder_ : FolderForPartialSong(options_.songs, songFolder_);
    const std::string& path = writer_.Path();
    if (!writer_.MoveTo(folder, songName_, path.substr(path.rfind('.')))) return WriteFailed();
    held_ = Hold::No;
    songByWish_ = wished;
    {
        std::lock_guard<std::mutex> lock(lock_);
        songFile_ = writer_.Path();
    }
    ReportProgress(true);
}

void TNetRadioChannel::RestartHeldSong() {
    // The song's start is given up; the rest of it is held as a partial song.
    const Hold hold = held_;
    EndSong(false);
    OpenSong(lastTitle_, false, hold);
}

bool TNetRadioChannel::FlushFirstAudio() {
    // A new song's file shows its first audio at once; later audio is written in batches.
    if (songFlushed_) return true;
    songFlushed_ = true;
    lastFlush_ = std::chrono::steady_clock::now();
    return writer_.Flush();
}

void TNetRadioChannel::StartSong(const std::string& title, bool wholeStart) {
    EndSong(songWholeStart_);
    if (StopNow() && !finalCut_) return;
    lastTitle_ = title;
    // Ads, jingles, the station's name: their audio joins no song. It is held all the same:
    // the next song's gap may lie in it.
    if (IsIgnoredTitle(options_.songs, title, stationName_)) {
        OpenSong(title, wholeStart, Hold::Ignored);
        return;
    }
    const bool unwished = wishRip_ && !MatchesWish(title);
    // A server that bursts the last seconds before the wished song (Icecast does) names the
    // song that ended with them first. Before any wished song, such a title starts nothing and
    // is given until the burst is over to be followed by the wished one.
    burstTitle_.reset();
    if (unwished && !wishedSongSeen_ && cutter_.Position() < kWishBurstBytes) {
        burstTitle_ = title;
        return;
    }
    if (wishRip_ && !unwished) wishedSongSeen_ = true;
    ++songCount_;
    if (saveAsked_) ++songsSinceSaveAsked_;
    // A wish rip keeps only wished songs: the first other song ends it and leaves no file.
    // It is still announced, which tells the window that the wished song before it is whole.
    if (unwished) {
        NotifyNewSong(title);
        return Abort(kStopped);
    }
    const bool wished = watching_ && MatchesWish(title);
    if (!OpenSong(title, wholeStart, watching_ && !wished ? Hold::Song : Hold::No)) return;
    songByWish_ = wished;
    NotifyNewSong(title);
    ReportProgress(true);
}

std::string TNetRadioChannel::EarlierCopy(const std::string& title, const std::string& path) {
    FileSystem& files = options_.Files();
    if (IsPlainFile(files, path)) return path;
    // A copy in another folder, or from an earlier run of the program, is found in the history.
    if (!options_.history) return {};
    const SongTags named = MakeSongTags({title, stationName_, stationUrl_, genre_, 0, 0});
    for (const std::string& copy : options_.history->KeptCopies(named.artist, named.title))
        if (IsPlainFile(files, copy)) return copy;
    return {};
}

bool TNetRadioChannel::OpenSong(const std::string& title, bool wholeStart, Hold hold) {
    const std::int64_t startedAt = SystemClock::Instance().UnixTime();
    // A station that names itself nowhere is named after its host in %station%.
    const std::string station = stationName_.empty() ? net::UrlHost(stationUrl_) : stationName_;
    const SongPlace place = PlaceOfSong(options_.songs.namePattern, {title, station, genre_, startedAt, songCount_ + 1});
    const std::string folder = Folder() + place.folders;
    const std::string& name = place.name;
    const std::string extension = FileExtension(cutter_.Kind().value_or(AudioKind::Mp3));
    earlierCopy_.clear();
    // A held song is not weighed against an earlier copy: whether it is kept is not known yet.
    if (hold == Hold::No && wholeStart && options_.songs.repeated != RepeatedSongs::KeepBoth) {
        const std::string earlier = EarlierCopy(title, JoinPath(folder, SongFileName(name, extension)));
        if (!earlier.empty()) {
            // Recorded before: skipped (its audio joins no song), or recorded to keep the longer.
            if (options_.songs.repeated == RepeatedSongs::Skip) {
                songStartedAt_ = startedAt;
                songSeconds_ = 0;
                RecordSong(earlier, 0, true, kOutcomeSkipped, kReasonRecordedBefore);
                return false;
            }
            earlierCopy_ = earlier;
        }
    }
    // Two rips of one genre may announce the same title at the same time: the file is opened
    // exclusively, so the later one simply gets the next free name.
    const std::string into = wholeStart ? folder : FolderForPartialSong(options_.songs, folder);
    const bool opened = hold == Hold::No ? writer_.Open(into, name, extension)
                                         : writer_.Open(SpoolFolder(options_), std::to_string(ID), extension);
    if (!opened) {
        WriteFailed();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(lock_);
        songFile_ = hold == Hold::No ? writer_.Path() : std::string();
    }
    held_ = hold;
    songByWish_ = false;
    songWholeStart_ = wholeStart;
    fileKind_ = cutter_.Kind();
    songWriteFailed_ = false;
    orphan_ = false;
    songSeconds_ = 0;
    songStartedAt_ = startedAt;
    songTrack_ = songCount_ + 1;
    songFolder_ = folder;
    songName_ = name;
    recent_.clear();
    recentSeconds_ = 0;
    if (writeFailed_) {
        writeFailed_ = false;
        SetStatus(watching_ ? texts::kWatching : kRipping);
    }
    reportedKB_ = -1;
    songFlushed_ = false;
    lastFlush_ = std::chrono::steady_clock::now();
    return true;
}

void TNetRadioChannel::ConnectionBroke() {
    // The song in progress lost its end: partial. What the new connection sends before its
    // first title belongs to no earlier song: it starts a partial file of its own.
    ResolveWaitingCut();
    pendingTitle_.reset();
    // An Ogg song cannot go on in a file without the stream's header pages: its audio stays in
    // the song's file, which counts as partial.
    if (cutter_.IsOgg()) {
        songWholeStart_ = false;
        return;
    }
    connectionTitle_.reset();
    if (!writer_.IsOpen()) return;
    const Hold hold = held_;
    EndSong(false);
    if (!StopNow()) orphan_ = OpenSong(lastTitle_, false, hold);
}

void TNetRadioChannel::FormatChanged() {
    // A title still waiting for its gap starts here; the song before it holds a little of the
    // next one and is no longer whole either.
    if (waiting_) {
        WaitingCut cut = std::move(*waiting_);
        waiting_.reset();
        songWholeStart_ = false;
        StartSong(cut.title, false);
        return;
    }
    const Hold hold = held_;
    EndSong(false);
    if (!StopNow()) OpenSong(lastTitle_, false, hold);
}

void TNetRadioChannel::NotifyNewSong(const std::string& title) {
    dispatcher_.Synchronize([this, &title] {
        if (OnNewSong) OnNewSong(this, title);
    });
}

void TNetRadioChannel::EndSong(bool whole) {
    orphan_ = false;
    recent_.clear();
    recentSeconds_ = 0;
    if (held_ != Hold::No) {
        // Nobody asked for it: it leaves nothing behind.
        writer_.Discard();
        held_ = Hold::No;
    }
    if (writer_.IsOpen()) {
        bool ok = writer_.Close();
        ReportProgress(true);
        if (!ok) WriteFailed();
        else if (!songWriteFailed_) {
            if (options_.songs.writeTags) TagSong();
            EndedSong song{writer_.Path(), songFolder_, songName_, writer_.Path().substr(writer_.Path().rfind('.')),
                           whole, songSeconds_, earlierCopy_};
            std::string path;
            const SongFiled filed = FileEndedSong(options_.Files(), options_.songs, song, &path);
            RecordSong(path, writer_.Bytes(), whole, HistoryOutcome(filed));
            if (filed == SongFiled::Kept) {
                ++keptSongs_;
                dispatcher_.Synchronize([this, &path] {
                    if (OnSongKept) OnSongKept(this, path);
                });
            }
        }
    }
    std::lock_guard<std::mutex> lock(lock_);
    songFile_.clear();
}

void TNetRadioChannel::TagSong() {
    // Before the song is filed, so that "keep the longer" weighs two tagged copies. A tag that
    // cannot be written leaves the file as received: the song is not lost for want of a tag,
    // and the user is told why.
    const SongFacts facts{lastTitle_, stationName_, stationUrl_, genre_, songStartedAt_, songTrack_};
    std::string why;
    if (WriteSongTags(options_.Files(), writer_.Path(), MakeSongTags(facts), &why)) return;
    const std::string& path = writer_.Path();
    const std::string text = texts::SongNotTagged(path.substr(path.rfind('/') + 1), why);
    dispatcher_.Synchronize([this, &text] {
        if (OnTagFailed) OnTagFailed(this, text);
    });
}

void TNetRadioChannel::RecordSong(const std::string& path, std::uint64_t bytes, bool whole, const char* outcome,
                                  const char* reason) {
    if (!options_.history) return;
    const SongTags named = MakeSongTags({lastTitle_, stationName_, stationUrl_, genre_, songStartedAt_, 0});
    Recording row;
    row.path = path;
    row.station = named.album;
    row.url = stationUrl_;
    row.genre = named.genre;
    row.artist = named.artist;
    row.title = named.title;
    row.started = songStartedAt_;
    row.seconds = songSeconds_;
    row.bytes = static_cast<std::int64_t>(bytes);
    row.kind = wishRip_ || songByWish_ ? kKindWish : whole ? kKindWhole : kKindPartial;
    row.outcome = outcome;
    row.reason = reason;
    options_.history->Add(std::move(row));
}

void TNetRadioChannel::WriteFailed() {
    const bool diskFull = writer_.DiskFull();
    // What reached the file stays; the rest of this song is lost, and the next song tries again
    // (with its folder made anew if it was deleted).
    songWriteFailed_ = true;
    if (held_ != Hold::No) {
        writer_.Discard();
        held_ = Hold::No;
    }
    if (writer_.IsOpen()) {
        writer_.Close();
        ReportProgress(true);
    }
    recent_.clear();
    recentSeconds_ = 0;
    waiting_.reset();
    {
        std::lock_guard<std::mutex> lock(lock_);
        songFile_.clear();
    }
    if (diskFull) return Abort(kDiskFull);
    std::string folder = Folder();
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    writeFailed_ = true;
    SetStatus(texts::CannotWriteTo(folder));
}

void TNetRadioChannel::Tick() {
    const auto now = std::chrono::steady_clock::now();
    if (saveAsked_ || wishesChanged_) KeepAskedSong();
    // A station that pauses keeps a title waiting for the audio after it: the cut is made
    // with what has come, so the song's file does not wait for the stream to go on.
    if (waiting_ && now - lastAudio_ >= kWaitingCutPause) ResolveWaitingCut();
    if (writer_.IsOpen() && now - lastFlush_ >= kFlushInterval) {
        lastFlush_ = now;
        if (!writer_.Flush()) return WriteFailed();
    }
    ReportProgress(false);
}

void TNetRadioChannel::ReportProgress(bool now) {
    if (held_ != Hold::No) return;  // a held song is not a recording (yet)
    // Whole kilobytes of the song's running total, posted when the figure changes.
    const auto kb = static_cast<std::int32_t>(writer_.Bytes() >> 10);
    if (kb == reportedKB_) return;
    const auto time = std::chrono::steady_clock::now();
    if (!now && reportedKB_ >= 0 && time - lastProgress_ < kProgressInterval) return;
    reportedKB_ = kb;
    lastProgress_ = time;
    dispatcher_.Synchronize([this, kb] {
        if (OnProgress) OnProgress(ID, kb);
    });
}

}  // namespace wt
