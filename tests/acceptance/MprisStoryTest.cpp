// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's media controls drive the program over a private session bus, as a panel's
// media applet or the media keys do: Play, the title shown, Stop, and Raise.
#include "MainScreen.h"
#include "ProgramSession.h"

#include "IcyTestServer.h"
#include "PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLabel>

#include <gtest/gtest.h>

namespace wt::acceptance {
namespace {

// The desktop's side: calls and property reads on the program's MPRIS object.
class MediaApplet {
public:
    // Connects under its own connection name to the test's private bus, so the calls reach the
    // program as a second client would, the way a panel applet does.
    explicit MediaApplet(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, QStringLiteral("media-applet"))) {}
    // Dropping the named connection frees the name "media-applet", so a later MediaApplet in the
    // same process can connect under it again.
    ~MediaApplet() { QDBusConnection::disconnectFromBus(QStringLiteral("media-applet")); }

    QDBusMessage Call(const QString& interface, const QString& method, const QVariantList& args = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            "org.mpris.MediaPlayer2.wavetrap", "/org/mpris/MediaPlayer2", interface, method);
        message.setArguments(args);
        // Asynchronous: the program answers from this same event loop.
        QDBusPendingCall pending = bus_.asyncCall(message);
        // WaitFor turns the event loop until the reply has come; on a timeout the failure names
        // the method that got no answer.
        EXPECT_TRUE(WaitFor([&] { return pending.isFinished(); })) << method.toStdString();
        // The reply may be an error message; Player and Property each decide by its type.
        return pending.reply();
    }
    void Player(const QString& method) {
        // Player checks only that the call succeeded; what it changed is checked afterwards
        // through properties or the window.
        QDBusMessage reply = Call("org.mpris.MediaPlayer2.Player", method);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    QVariant Property(const QString& name) {
        // Reads one Player property through the standard Properties.Get call, for example
        // Get("org.mpris.MediaPlayer2.Player", "PlaybackStatus").
        QDBusMessage reply = Call("org.freedesktop.DBus.Properties", "Get",
                                  {QStringLiteral("org.mpris.MediaPlayer2.Player"), name});
        // An error reply or an empty one gives an invalid QVariant, whose toString() is empty, so
        // the comparisons after it fail rather than crash.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
        // Get answers with the value wrapped in a variant, so the QDBusVariant is unwrapped to the
        // plain value.
        return reply.arguments().first().value<QDBusVariant>().variant();
    }
    // Metadata is a dictionary that still arrives in marshalled D-Bus form, so qdbus_cast turns it
    // into a QVariantMap.
    QVariantMap Metadata() { return qdbus_cast<QVariantMap>(Property("Metadata").value<QDBusArgument>()); }

private:
    QDBusConnection bus_;
};

TEST(MprisStory, TheDesktopPlaysAStationReadsItsTitleStopsItAndRaisesTheWindow) {
    PrivateBus bus;
    // Without dbus-daemon the story is skipped, not failed.
    if (!bus.Started()) GTEST_SKIP() << "no session bus could be started (is dbus-daemon installed?)";
    test::IcyTestServer station({{"The Artist - The Song", 100}}, 2048, 30);
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    MediaApplet applet(bus.Address());
    // Before any station plays, the program reports Stopped.
    EXPECT_EQ(applet.Property("PlaybackStatus").toString(), "Stopped");

    ASSERT_NO_FATAL_FAILURE(PickStation(w, "Rock", "Rock FM"));
    // Play acts on the station picked in the window.
    applet.Player("Play");
    // The window shows "station: title" once the stream's title has arrived, so status and
    // metadata are read only after that.
    ASSERT_TRUE(WaitFor([&] { return Figure(w, "Now Playing")->text() == "Rock FM: The Artist - The Song"; }));
    EXPECT_EQ(applet.Property("PlaybackStatus").toString(), "Playing");
    const QVariantMap metadata = applet.Metadata();
    // The stream title "The Artist - The Song" is split at " - ": the title "The Song", the artist
    // list {"The Artist"}, and the station's name as album.
    EXPECT_EQ(metadata.value("xesam:title").toString(), "The Song");
    EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"The Artist"});
    EXPECT_EQ(metadata.value("xesam:album").toString(), "Rock FM");

    applet.Player("Stop");
    // Stop takes effect at once: no wait before these checks.
    EXPECT_EQ(Figure(w, "Now Playing")->text(), "No Radio Station Selected...");
    EXPECT_EQ(applet.Property("PlaybackStatus").toString(), "Stopped");
    // The play/pause key starts the station played last, with nothing selected.
    ClickItem(StationList(w), StationList(w)->topLevelItem(0), Qt::ControlModifier);
    // Ctrl-clicking the selected row deselects it, so PlayPause has no selection to play from.
    ASSERT_TRUE(StationList(w)->selectedItems().isEmpty());
    applet.Player("PlayPause");
    // Starting takes time, so the status is awaited; the second PlayPause toggles back to Stopped.
    ASSERT_TRUE(WaitFor([&] { return applet.Property("PlaybackStatus").toString() == "Playing"; }));
    applet.Player("PlayPause");
    EXPECT_EQ(applet.Property("PlaybackStatus").toString(), "Stopped");

    w.hide();  // in the tray
    QDBusMessage raised = applet.Call("org.mpris.MediaPlayer2", "Raise");
    EXPECT_EQ(raised.type(), QDBusMessage::ReplyMessage);
    // Raise shows the hidden window again and answers with a normal reply.
    EXPECT_TRUE(w.isVisible());
    // No message box came up during the whole story.
    EXPECT_EQ(session.answers.Seen(), QStringList{});
}

TEST(MprisStory, WithoutASessionBusTheProgramPlaysAndSaysNothing) {
    // The session bus points to a socket that does not exist, so the program cannot reach any bus;
    // playing must still work and no message box appear.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/wavetrap-test-bus");
    test::IcyTestServer station({{"A Song", 100}}, 2048, 30);
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ASSERT_NO_FATAL_FAILURE(PickStation(w, "Rock", "Rock FM"));
    Click(&w, "Play current station");
    ASSERT_TRUE(WaitFor([&] { return Figure(w, "Now Playing")->text() == "Rock FM: A Song"; }));
    Click(&w, "Stop playing");
    // The failed bus connection was never reported to the user.
    EXPECT_EQ(session.answers.Seen(), QStringList{});
}

}  // namespace
}  // namespace wt::acceptance
