// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a rip deals with the network (time limits, the pauses between reconnections) and the disk.
// The defaults are the program's; tests shorten them.
#include "engine/SongRules.h"
#include "platform/FileSystem.h"

#include <string>

namespace wt {

class HistoryWriter;

struct RipOptions {
    long connectTimeoutMs = 10000;
    // A connected stream that sends nothing this long is given up and reconnected.
    long stallSeconds = 30;
    // A server that accepts but sends no audio this long is given up and tried again.
    long firstByteTimeoutMs = 10000;
    // Pause before the first reconnection, doubled for each further failed one, up to
    // maxPauseMs; a connection that delivered audio starts the series again. While a server
    // that could not be reached is waited for, its port is tried every probeMs: the pause
    // ends as soon as it answers.
    int firstPauseMs = 1000;
    int maxPauseMs = 30000;
    int probeMs = 1000;
    // Connections tried before a station that never delivered audio is given up (with the
    // pauses above: about a minute).
    int firstConnectAttempts = 7;
    // About this much of a stream is read at once (see IcyStreamOptions): fewer, larger reads.
    int batchMs = 500;
    // An HLS station's playlist is read again after this long; 0: as the playlist says.
    long playlistReloadMs = 0;
    // Audio bytes without a single MP3 or AAC frame or Ogg page before the stream is refused.
    unsigned long maxBytesWithoutFrames = 64 * 1024;
    // What the rip keeps of the songs it hears.
    SongRules songs;
    // The spool (see SongSpool.h): where a song is held while nothing says to keep it, and
    // for how long at most; a song held longer loses its start and is partial if kept.
    std::string spoolFolder;  // "" the system's temporary folder
    int spoolSeconds = 12 * 60;
    // The files the songs are written to: the real ones unless a test hands in a faulty disk
    // (which must outlive the rip).
    FileSystem* files = nullptr;
    FileSystem& Files() const { return files ? *files : RealFileSystem(); }
    // Where every song's row goes (see history/HistoryWriter.h); none when null. Must outlive
    // the rip.
    HistoryWriter* history = nullptr;
};

}  // namespace wt
