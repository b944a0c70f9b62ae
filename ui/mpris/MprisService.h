// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program on the desktop's media controls and media keys: the MPRIS2 interfaces
// org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player at /org/mpris/MediaPlayer2, under
// the bus name org.mpris.MediaPlayer2.wavetrap on the session bus. Play, Stop, PlayPause and
// Raise reach the window through MediaControls; what plays comes in through Update() and goes
// out as the PlaybackStatus and Metadata properties. Without a session bus nothing is
// registered, the calls do nothing and nothing is reported.
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace wt::ui {

// What the window does when the desktop asks.
struct MediaControls {
    std::function<void()> play;   // the selected station, or the one played last
    std::function<void()> stop;
    std::function<void()> raise;  // shown and brought to the front
};

// What plays now: a station and the title it announces.
struct NowPlaying {
    bool playing = false;
    QString station;
    QString streamTitle;  // "Artist - Title" as the station sends it; empty before the first
};

class MprisService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kBusName = "org.mpris.MediaPlayer2.wavetrap";
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

    explicit MprisService(MediaControls controls, QObject* parent = nullptr);
    ~MprisService() override;

    // Whether the bus name is ours (false without a session bus, or when another copy holds it).
    bool Registered() const { return registered_; }
    void Update(const NowPlaying& now);

    // --- what the adaptors read and call --------------------------------------------------
    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    const MediaControls& Controls() const { return controls_; }
    bool Playing() const { return now_.playing; }

private:
    void AnnounceChanges(const QVariantMap& changed);

    MediaControls controls_;
    NowPlaying now_;
    int track_ = 0;  // counts the titles, for each one's track id
    bool registered_ = false;
};

}  // namespace wt::ui
