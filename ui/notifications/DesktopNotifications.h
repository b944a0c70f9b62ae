// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's notifications: org.freedesktop.Notifications on the session bus. A notification
// has a default action, which runs when the user clicks it. Without a session bus or a
// notification service nothing shows and nothing fails: the calls are asynchronous and their
// errors are not reported (the recording they tell of is on disk all the same).
#include <QObject>
#include <QString>

#include <functional>
#include <map>

namespace wt::ui {

class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";

    explicit DesktopNotifications(QObject* parent = nullptr);

    // Shows summary and body; onClick runs on the GUI thread when the user clicks the
    // notification (or its action, named action).
    void Show(const QString& summary, const QString& body, const QString& action, std::function<void()> onClick);

private slots:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    bool connected_ = false;
    std::map<uint, std::function<void()>> clicks_;  // by the service's id of the notification
};

}  // namespace wt::ui
