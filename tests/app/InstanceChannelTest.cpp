// SPDX-License-Identifier: GPL-3.0-or-later
// The line from a second start to the running program: what a request carries, and a request
// handed over a real local socket.
#include "InstanceChannel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fstream>
#include <optional>
#include <thread>

namespace wt::app {
namespace {

TEST(InstanceChannel, RequestsReadBackAsWrittenAndUnknownLinesAreSkipped) {
    const InstanceRequest request{true, {"/music/my radios.m3u", "/tmp/tab\there.pls", "/tmp/Ünïcode.xspf"}};
    const InstanceRequest back = DecodeInstanceRequest(EncodeInstanceRequest(request));
    EXPECT_TRUE(back.raise);
    EXPECT_EQ(back.files, request.files);

    struct Case {
        const char* bytes;
        bool raise;
        QStringList files;
    } cases[] = {
        {"", false, {}},
        {"raise", true, {}},                             // no final line end
        {"colour\tblue\nraise\n", true, {}},             // a line a newer program may send
        {"file\t\nfile\nfile\t/a\n", false, {"/a"}},     // empty and malformed names skipped
        {"RAISE\nfile /b\n", false, {}},
    };
    for (const Case& c : cases) {
        const InstanceRequest got = DecodeInstanceRequest(QByteArray(c.bytes));
        EXPECT_EQ(got.raise, c.raise) << c.bytes;
        EXPECT_EQ(got.files, c.files) << c.bytes;
    }
    // A name with a line end cannot be told apart from two lines: it is not sent.
    EXPECT_EQ(DecodeInstanceRequest(EncodeInstanceRequest({false, {"/a\nraise"}})).raise, false);
}

TEST(InstanceChannel, ASecondStartReachesTheListenerEvenOverAStaleSocketFile) {
    QTemporaryDir folder;
    const QString path = InstanceChannel::SocketPath(folder.path().toStdString());
    std::ofstream(path.toStdString()) << "left by a run that crashed";
    std::optional<InstanceRequest> received;
    InstanceChannel channel(path, [&](const InstanceRequest& request) { received = request; });
    ASSERT_TRUE(channel.Listening());

    bool sent = false;
    std::thread second([&] { sent = InstanceChannel::SendToRunning(path, {true, {"/music/a.m3u"}}, 10000); });
    QElapsedTimer timer;
    timer.start();
    while (!received && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    second.join();
    EXPECT_TRUE(sent);
    ASSERT_TRUE(received.has_value());
    EXPECT_TRUE(received->raise);
    EXPECT_EQ(received->files, QStringList{"/music/a.m3u"});
}

TEST(InstanceChannel, NobodyListeningIsReportedAfterTheWait) {
    QTemporaryDir folder;
    EXPECT_FALSE(InstanceChannel::SendToRunning(InstanceChannel::SocketPath(folder.path().toStdString()), {true, {}}, 200));
}

}  // namespace
}  // namespace wt::app
