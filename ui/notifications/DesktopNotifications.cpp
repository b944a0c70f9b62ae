// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace wt::ui {

namespace {
// Sends notifications through org.freedesktop.Notifications and runs a callback when one is
// clicked. The constructor subscribes once to the service's ActionInvoked and NotificationClosed
// signals. Show() sends Notify without waiting, and when the reply carries the service's id, it
// files the callback under that id in clicks_. A click removes the callback and runs it, while a
// close just drops it, so each callback runs at most once.
constexpr const char* kInterface = "org.freedesktop.Notifications";
}  // namespace

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus, connected_ stays false and Show() returns at once.
    if (!bus.isConnected()) return;
    connected_ = true;
    bus.connect(QString::fromUtf8(kService), QString::fromUtf8(kPath), QString::fromUtf8(kInterface),
                QStringLiteral("ActionInvoked"), this, SLOT(ActionInvoked(uint, QString)));
    bus.connect(QString::fromUtf8(kService), QString::fromUtf8(kPath), QString::fromUtf8(kInterface),
                QStringLiteral("NotificationClosed"), this, SLOT(NotificationClosed(uint, uint)));
}

void DesktopNotifications::Show(const QString& summary, const QString& body, const QString& action,
                                std::function<void()> onClick) {
    if (!connected_) return;
    // The one action pair uses the key "default", and ActionInvoked ignores the key, so clicking
    // the body or the named action both run onClick. A timeout of -1 leaves the timing to the
    // server.
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromUtf8(kService), QString::fromUtf8(kPath),
                                                       QString::fromUtf8(kInterface), QStringLiteral("Notify"));
    // app name, replaces id, icon, summary, body, actions (key, label pairs), hints, timeout
    call << QStringLiteral("Wavetrap") << 0u << QStringLiteral("io.github.wavetrap.Wavetrap") << summary << body
         << QStringList{QStringLiteral("default"), action} << QVariantMap{} << -1;
    // The watcher is a child of this object and is deleted once its reply has arrived.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onClick = std::move(onClick)](QDBusPendingCallWatcher* done) {
                // Notify replies with the id the service assigned; later clicks and closes name
                // the notification by that id.
                QDBusPendingReply<uint> reply = *done;
                // No service on the bus: nothing was shown, so nothing can be clicked.
                if (!reply.isError()) clicks_[reply.value()] = onClick;
                done->deleteLater();
            });
}

void DesktopNotifications::ActionInvoked(uint id, const QString&) {
    const auto found = clicks_.find(id);
    if (found == clicks_.end()) return;
    // The callback is copied and its entry erased before it runs, so a second ActionInvoked for
    // the same id finds nothing.
    const std::function<void()> onClick = found->second;
    clicks_.erase(found);
    if (onClick) onClick();
}

// Whatever the reason for closing, the callback is dropped without running.
void DesktopNotifications::NotificationClosed(uint id, uint) { clicks_.erase(id); }

}  // namespace wt::ui
