// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryWriter.h"

namespace wt {

HistoryWriter::HistoryWriter(HistoryDb& db, std::function<void(const std::string&)> onError)
    : db_(db), onError_(std::move(onError)), thread_([this] { Run(); }) {}

HistoryWriter::~HistoryWriter() {
    {
        std::lock_guard<std::mutex> lock(lock_);
        closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void HistoryWriter::Add(Recording row) {
    {
        std::lock_guard<std::mutex> lock(lock_);
        queue_.push_back(std::move(row));
        ++added_;
    }
    changed_.notify_all();
}

void HistoryWriter::Flush() {
    std::unique_lock<std::mutex> lock(lock_);
    const std::uint64_t target = added_;
    changed_.wait(lock, [&] { return written_ >= target; });
}

std::vector<std::string> HistoryWriter::KeptCopies(const std::string& artist, const std::string& title) {
    auto isCopy = [&](const Recording& row) {
        return row.kind == kKindWhole && row.outcome == kOutcomeKept && row.artist == artist && row.title == title;
    };
    std::vector<std::string> paths;
    std::unique_lock<std::mutex> db(dbLock_, std::defer_lock);
    {
        std::lock_guard<std::mutex> lock(lock_);
        for (auto row = queue_.rbegin(); row != queue_.rend(); ++row)
            if (isCopy(*row)) paths.push_back(row->path);
        // A batch taken from the queue is being written under dbLock_, taken before the queue
        // let it go: waiting for dbLock_ here finds it written.
        db.lock();
    }
    try {
        for (std::string& path : db_.KeptCopies(artist, title)) paths.push_back(std::move(path));
    } catch (const EHistoryError&) {
        // A history that cannot be read only means songs are not found in it; its writes report the fault.
    }
    return paths;
}

void HistoryWriter::Run() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        changed_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        if (queue_.empty() && closing_) return;
        std::vector<Recording> batch;
        batch.swap(queue_);
        std::unique_lock<std::mutex> db(dbLock_);
        lock.unlock();
        try {
            db_.Add(batch);
        } catch (const EHistoryError& error) {
            if (onError_) onError_(error.what());
        }
        db.unlock();
        lock.lock();
        written_ += batch.size();
        changed_.notify_all();
    }
}

}  // namespace wt
