// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One station channel: a thread that receives a station's stream and writes every song it
// announces to a file of its own, named after the title, in the channel's folder. Songs are
// cut between audio frames or Ogg pages, at the quiet gap near the title change where there is
// one; a dropped connection is reconnected until the rip is stopped. A song is whole when its
// file runs from one title change to the next on one connection; partial songs (joined
// mid-way, cut by a stop or an outage that did not resume seamlessly) are set apart in the
// folder's "Incomplete/" (see SongRules).
// Status, new songs and kilobytes are handed to the GUI thread synchronously through the
// dispatcher.
//
// Threads: the stream is received on the channel's own thread, so everything the audio and
// metadata handlers touch belongs to that thread. lock_ guards what the GUI thread reads.
// Lock order: lock_ is never held together with another lock, and no lock is held during a
// hand-off to the GUI thread.
#include "engine/AudioFrames.h"
#include "engine/QuietestStretch.h"
#include "engine/StreamCutter.h"
#include "engine/ReplayFilter.h"
#include "engine/RipOptions.h"
#include "engine/SongFileWriter.h"
#include "platform/Dispatcher.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wt {

class TNetRadioChannel {
public:
    using StatusEvent = std::function<void(TNetRadioChannel* sender, const std::string& status)>;
    using NewSongEvent = std::function<void(TNetRadioChannel* sender, const std::string& title)>;
    using ProgressEvent = std::function<void(std::int32_t id, std::int32_t kb)>;
    using TerminatingEvent = std::function<void(TNetRadioChannel* sender)>;
    // The connection was lost or refused and will be tried again; reason in words.
    using ConnectionLostEvent = std::function<void(TNetRadioChannel* sender, const std::string& reason)>;
    // A song's tags could not be written; text says which file and why (the file is kept).
    using TagFailedEvent = std::function<void(TNetRadioChannel* sender, const std::string& text)>;
    // A whole song was kept in its folder; path is its file.
    using SongKeptEvent = std::function<void(TNetRadioChannel* sender, const std::string& path)>;

    // wishes: one wish per line, or empty. A channel given wishes rips for the wish list:
    // it keeps the songs that match a wish and ends at the first that matches none.
    // A watching channel (watch) instead stays connected and holds every song in the spool
    // (see SongSpool.h): a song a wish names, or one the user asks to save, is kept whole in
    // the folder; the others leave nothing.
    TNetRadioChannel(std::int32_t id, const std::string& wishes, Dispatcher& dispatcher,
                     const RipOptions& options = {}, bool watch = false);
    // Asks the thread to stop and waits for it. The dispatcher must be closed, or the GUI
    // thread free to run hand-offs, or this waits for ever.
    ~TNetRadioChannel();
    TNetRadioChannel(const TNetRadioChannel&) = delete;
    TNetRadioChannel& operator=(const TNetRadioChannel&) = delete;

    // Events: set them before StartRip; they run on the GUI thread.
    StatusEvent OnStatus;
    NewSongEvent OnNewSong;
    ProgressEvent OnProgress;
    TerminatingEvent OnTerminating;
    ConnectionLostEvent OnConnectionLost;
    SongKeptEvent OnSongKept;
    TagFailedEvent OnTagFailed;

    // Sets the output folder (ending in '/') and creates it with its parents; failures are
    // ignored here (the song's file then cannot be created, which is shown).
    void SetFolder(const std::string& folder);
    // Starts the thread on the stream URL.
    void StartRip(const std::string& url);
    // The station's name as the catalogue knows it (its icy-name counts too): a title equal to
    // it names no song. Set before StartRip.
    void SetStationName(const std::string& name);
    // The station's genre, for the songs' tags. Set before StartRip.
    void SetGenre(const std::string& genre) { genre_ = genre; }
    // Asks the thread to stop; it ends within a second.
    void Terminate();

    const std::int32_t ID;
    bool Terminated() const { return terminated_; }
    // The thread body has returned (after its terminating notification).
    bool Finished() const { return finished_; }
    // The stream URL while the rip runs; empty once it has ended.
    std::string URL() const;
    std::string Folder() const;
    // The file the current song is written to, or "" when none is open.
    std::string SongFile() const;
    int SongCount() const { return songCount_; }
    // Whole songs kept in the folder so far.
    int KeptSongs() const { return keptSongs_; }
    // Started by a wish hit (given wishes), whatever its folder is called.
    bool IsWishChannel() const { return wishRip_; }
    // Whether a wish matches the title: some non-empty wish occurs in it, ignoring case.
    bool MatchesWish(const std::string& title) const;
    // A watching channel (see the constructor).
    bool IsWatching() const { return watching_; }
    // Replaces the wishes (one a line); a watching channel keeps the song in progress, from its
    // start, when a new wish names it.
    void SetWishes(const std::string& wishes);
    // Keeps the song in progress from its start and on to its end (a watching channel's; a
    // rip's is kept anyway). With a title, the song of that title: the one in progress, or the
    // next if it is still to come here (the user hears the station on another connection,
    // whose titles may come a little earlier); a request whose song has passed by lapses. Any
    // thread.
    void SaveCurrentSong(const std::string& title = "");
    // Some connection of this rip has delivered audio.
    bool EverReceived() const { return everReceived_; }

private:
    void Body();
    void SetStatus(const std::string& status);
    // Waits ms (ending early when asked to stop). With probeUrl, the station's port is tried
    // now and then meanwhile, and the wait ends once it answers.
    void Pause(int ms, const std::string& probeUrl);
    bool StopNow() const { return terminated_ || abort_; }
    void Abort(const std::string& status);

    // The stream's pieces, in the order they pass: received audio and metadata, the replay
    // filter, the frame cutter, the song file.
    void ConnectionOpened(const std::string& contentType);
    void ReceivedAudio(const char* data, std::size_t size);
    void TitleText(const std::string& metadata);
    void Announce(const std::string& title, std::uint64_t position);
    void Frame(const char* data, std::size_t size, std::uint64_t position, bool isFrame);
    // The first frame of an announced title: cut now, at a gap just behind, or wait for one.
    void TitleFrame(const std::string& title, bool wholeStart);
    // A cut that waited for a gap after its title is made now, with what has come; with
    // onlyPastGap only when a gap has passed and the next song has begun. True when cut.
    bool ResolveWaitingCut(bool onlyPastGap = false);
    // The new song starts with the frame recent_[index] (moved out of the ending song's file).
    void CutAt(std::size_t index, const std::string& title, bool wholeStart);
    void Write(const char* data, std::size_t size, bool isFrame);
    bool FlushFirstAudio();
    bool SearchesBoundary() const;
    void StartSong(const std::string& title, bool wholeStart);
    // A whole copy of the song kept before: the file at path, else the newest one the history
    // knows that is still there; "" when there is none.
    std::string EarlierCopy(const std::string& title, const std::string& path);
    // How a song's file is opened: in its folder, or held in the spool (a watched song, or an
    // item the rules ignore, whose audio is held only so that the next song's cut can find its
    // gap in it).
    enum class Hold { No, Song, Ignored };
    bool OpenSong(const std::string& title, bool wholeStart, Hold hold = Hold::No);
    // A held song the user or a new wish asks for moves to its folder.
    void KeepAskedSong();
    // A held song past the spool's limit starts over (partial from now on).
    void RestartHeldSong();
    void NotifyNewSong(const std::string& title);
    // The song in progress ends; whole when it ends at a title change and began at one.
    void EndSong(bool whole);
    void TagSong();
    // A row of the history for the song that ended (or was skipped): outcome as the history
    // names it, path where its file is ("" none).
    void RecordSong(const std::string& path, std::uint64_t bytes, bool whole, const char* outcome,
                    const char* reason = "");
    // A new connection that does not carry on the old one exactly.
    void ConnectionBroke();
    // The stream's frames are of another format than the song's file.
    void FormatChanged();
    void WriteFailed();
    void Tick();
    void ReportProgress(bool now);

    Dispatcher& dispatcher_;
    const RipOptions options_;
    const bool wishRip_;
    const bool watching_;
    std::atomic<bool> saveAsked_{false};
    int songsSinceSaveAsked_ = 0;  // channel thread: songs begun while the request waits
    std::atomic<bool> wishesChanged_{false};
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> abort_{false};  // the rip ends by itself (refused stream, disk full ...)
    std::atomic<bool> finished_{false};
    std::atomic<bool> everReceived_{false};
    std::atomic<int> songCount_{-1};
    std::atomic<int> keptSongs_{0};

    // Channel thread only.
    std::string lastStatus_;
    std::string contentType_;
    std::string sniffed_;           // first bytes of the connection, for the refusal check
    bool connectionAudio_ = false;  // this connection delivered audio
    ReplayFilter replay_;
    StreamCutter cutter_;
    SongFileWriter writer_;
    std::string lastTitle_;         // the song (or ignored item) in progress; empty until the first title
    std::optional<std::string> pendingTitle_;  // announced, starts at the next frame from pendingAt_
    std::uint64_t pendingAt_ = 0;
    bool pendingWholeStart_ = false;
    // The last title announced on this connection (a seamless resumption keeps it).
    std::optional<std::string> connectionTitle_;
    std::string stationName_;       // from the catalogue, else the connection's icy-name
    std::string genre_;
    std::string stationUrl_;
    // The song being written.
    bool songWholeStart_ = false;
    Hold held_ = Hold::No;          // its file is in the spool
    bool songByWish_ = false;       // a watching channel keeps it for a wish
    bool finalCut_ = false;
    bool orphan_ = false;           // the song's file holds what came after an outage, before a title         // the rip ends: the last cut still makes its song's file
    bool songWriteFailed_ = false;
    std::optional<AudioKind> fileKind_;  // the format of the song's file
    bool songFlushed_ = false;      // the song's first audio has been written out
    double songSeconds_ = 0;
    std::int64_t songStartedAt_ = 0;  // seconds since 1970
    int songTrack_ = 0;               // the station's song count at its start
    std::string songFolder_;        // where it belongs, ending in '/'
    std::string songName_;          // its file's name without extension, from the name pattern
    std::string earlierCopy_;       // under "keep the longer": the whole copy it may replace
    // The frames of the song's file within reach of a cut: offsets in the file, levels.
    struct RecentFrame {
        std::uint64_t offset;
        FrameLevelEntry level;
    };
    std::deque<RecentFrame> recent_;
    double recentSeconds_ = 0;
    // A title whose gap is looked for in the audio after it.
    struct WaitingCut {
        std::string title;
        bool wholeStart;
        std::uint64_t offset;  // its frame's offset in the ending song's file
        double waited;         // seconds of audio since
        // Watching the audio after the title for a gap that has passed: the quiet level (from
        // the music before the title), the quiet run going on, and the audio since one ended.
        std::optional<int> quiet;
        double quietRun = 0;
        std::optional<double> sinceGap;
    };
    std::optional<WaitingCut> waiting_;
    // A wish rip's unwished title heard in the server's burst, before any wished song: it ends
    // the rip only if it still plays once the burst is over (see StartSong).
    std::optional<std::string> burstTitle_;
    bool wishedSongSeen_ = false;
    bool writeFailed_ = false;      // the status shows a write failure
    std::int32_t reportedKB_ = -1;
    std::chrono::steady_clock::time_point lastFlush_{}, lastProgress_{}, lastAudio_{};

    std::mutex pauseLock_;
    std::condition_variable pauseWake_;  // Terminate ends a pause at once

    mutable std::mutex lock_;
    std::string url_;                  // guarded by lock_
    std::string folder_;               // guarded by lock_
    std::vector<std::string> wishes_;  // guarded by lock_
    std::string saveTitle_;            // guarded by lock_: the song asked for ("" the current one)
    std::string songFile_;             // guarded by lock_
};

}  // namespace wt
