// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line from a second start to the running program. The instance that holds the
// single-instance lock listens on a local socket beside the lock; a later start that finds the
// lock taken connects, asks the running window to come to the front and hands over the files
// named on its command line (station lists to import), then ends.
#include <QByteArray>
#include <QLocalServer>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace wt::app {

// What a second start asks for.
struct InstanceRequest {
    bool raise = false;
    QStringList files;  // absolute paths
};

// The message's bytes: "raise\n", then "file\t<path>\n" per file, in UTF-8.
QByteArray EncodeInstanceRequest(const InstanceRequest& request);
// A message read back; lines it does not know are skipped (a newer program may say more).
InstanceRequest DecodeInstanceRequest(const QByteArray& bytes);

class InstanceChannel {
public:
    // The program's socket in runtimeFolder (ProgramFolders::runtime), beside its lock.
    static QString SocketPath(const std::string& runtimeFolder);

    // Listens at socketPath. Only the lock's holder listens, so a socket left there by a run
    // that crashed is removed first. Requests arrive on the GUI thread through onRequest.
    InstanceChannel(const QString& socketPath, std::function<void(const InstanceRequest&)> onRequest);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    bool Listening() const { return server_.isListening(); }

    // A second start: hands request to the instance listening at socketPath. False when none
    // took it within timeoutMs (a first instance still starting, or one that runs without
    // its socket).
    static bool SendToRunning(const QString& socketPath, const InstanceRequest& request, int timeoutMs = 3000);

private:
    QLocalServer server_;
    std::function<void(const InstanceRequest&)> onRequest_;
};

}  // namespace wt::app
