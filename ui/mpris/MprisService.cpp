// SPDX-License-Identifier: GPL-3.0-or-later
#include "MprisService.h"

#include "MprisAdaptors.h"
#include "TrackTitle.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace wt::ui {

namespace {
// Publishes the player's state on the session bus. The constructor attaches the two adaptors,
// registers this object and then claims the bus name; registered_ is set only when the name claim
// succeeds. Update() stores the latest NowPlaying and, when anything visible changed, advances
// track_ and sends one PropertiesChanged signal. PlaybackStatus() and Metadata() are computed from
// now_ and track_ alone, so the adaptors and the signal always report the same values.
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// Sent as the track id while nothing plays.
constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
}  // namespace

MprisService::MprisService(MediaControls controls, QObject* parent)
    : QObject(parent), controls_(std::move(controls)) {
    // The adaptors must exist before registerObject so the object exports their interfaces. As
    // children of this object, they go with it.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;  // no session bus: the desktop has no media controls to serve
    // If the object can't be registered, the name is never claimed and registered_ stays false.
    if (!bus.registerObject(QLatin1String(kObjectPath), this)) return;
    registered_ = bus.registerService(QLatin1String(kBusName));
    // When the name can't be had, the object is taken off the bus again, so no object is left
    // exported without the name.
    if (!registered_) bus.unregisterObject(QLatin1String(kObjectPath));
}

MprisService::~MprisService() {
    // Only an instance that holds the name has anything on the bus to undo.
    if (!registered_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(QLatin1String(kBusName));
    bus.unregisterObject(QLatin1String(kObjectPath));
}

QString MprisService::PlaybackStatus() const {
    return now_.playing ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

QVariantMap MprisService::Metadata() const {
    QVariantMap map;
    // While stopped, only the no-track id is reported, with no title, artist or album.
    if (!now_.playing) {
        map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QLatin1String(kNoTrack))));
        return map;
    }
    // Each accepted Update() increments track_, so every title gets a new path, for example
    // /org/wavetrap/track/3 after the third change.
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/wavetrap/track/%1").arg(track_))));
    const TrackTitle track = SplitStreamTitle(now_.streamTitle);
    // Before its first title the station's name is all there is to show.
    map.insert(QStringLiteral("xesam:title"), track.title.isEmpty() ? now_.station : track.title);
    if (!track.artist.isEmpty()) map.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!now_.station.isEmpty()) map.insert(QStringLiteral("xesam:album"), now_.station);
    return map;
}

void MprisService::Update(const NowPlaying& now) {
    const bool statusChanged = now.playing != now_.playing;
    // Starting or stopping counts as a track change too, so Metadata is resent then.
    const bool trackChanged = statusChanged || now.station != now_.station || now.streamTitle != now_.streamTitle;
    if (!trackChanged) return;
    now_ = now;
    ++track_;
    QVariantMap changed;
    // PlaybackStatus is sent only when it changed, while Metadata goes with every change.
    if (statusChanged) changed.insert(QStringLiteral("PlaybackStatus"), PlaybackStatus());
    changed.insert(QStringLiteral("Metadata"), Metadata());
    AnnounceChanges(changed);
}

void MprisService::AnnounceChanges(const QVariantMap& changed) {
    if (!registered_) return;
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The PropertiesChanged arguments are the interface, the changed properties, and an empty list
    // of invalidated ones.
    signal << QLatin1String(kPlayerInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

}  // namespace wt::ui
