// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one writer of the history: rips hand their rows to Add, which only queues them (no
// thread waits for the disk); a thread of its own writes what has queued up in one
// transaction, so many rips finishing songs at once cost one write.
#include "history/History.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wt {

class HistoryWriter {
public:
    // `db` must outlive the writer. onError gets the reason of a failed write (on the
    // writer's thread); the rows of that write are dropped, later ones are tried again.
    explicit HistoryWriter(HistoryDb& db, std::function<void(const std::string&)> onError = {});
    // Writes what is queued, then ends the thread.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    // Safe from any thread.
    void Add(Recording row);
    // Waits until every row added so far is written (for tests and for closing).
    void Flush();
    // The files of the whole recordings of a song kept so far, newest first, those still
    // waiting to be written among them; none when the history cannot be read. Safe from any
    // thread; it may wait for a write under way.
    std::vector<std::string> KeptCopies(const std::string& artist, const std::string& title);

private:
    void Run();

    HistoryDb& db_;
    // Held for every use of db_, whose transactions must not interleave with the lookups of
    // the rips. Lock order: lock_, then dbLock_.
    std::mutex dbLock_;
    std::function<void(const std::string&)> onError_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Recording> queue_;  // guarded by lock_
    std::uint64_t added_ = 0;       // guarded by lock_
    std::uint64_t written_ = 0;     // guarded by lock_
    bool closing_ = false;          // guarded by lock_
    std::thread thread_;
};

}  // namespace wt
