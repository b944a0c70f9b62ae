// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A session bus of a story's own (dbus-daemon), so that the program's desktop integration
// (media controls, notifications) is driven and watched as a desktop would.
#include "UserActions.h"

#include <QProcess>
#include <QString>

namespace wt::acceptance {

// A session bus of the test's own; the program in this process connects to it.
class PrivateBus {
public:
    PrivateBus() {
        daemon_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (!daemon_.waitForStarted(10000)) return;
        WaitFor([&] { return daemon_.canReadLine() || daemon_.state() == QProcess::NotRunning; });
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        if (!address_.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    }
    ~PrivateBus() {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    bool Started() const { return !address_.isEmpty(); }
    QString Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

}  // namespace wt::acceptance
