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

void HistoryWriter::Run() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        changed_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        if (queue_.empty() && closing_) return;
        std::vector<Recording> batch;
        batch.swap(queue_);
        lock.unlock();
        try {
            db_.Add(batch);
        } catch (const EHistoryError& error) {
            if (onError_) onError_(error.what());
        }
        lock.lock();
        written_ += batch.size();
        changed_.notify_all();
    }
}

}  // namespace wt
