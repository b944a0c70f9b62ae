// SPDX-License-Identifier: GPL-3.0-or-later
#include "wishes/LiveWishWatch.h"

#include <chrono>

namespace wt {

LiveWishWatch::LiveWishWatch(Dispatcher& dispatcher, const Clock& clock, int tickMs)
    : dispatcher_(dispatcher), clock_(clock), tickMs_(tickMs) {}

LiveWishWatch::~LiveWishWatch() {
    {
        // stop_ is set under the mutex so that the thread cannot check its wait predicate between
        // this store and the notify and then sleep a full tick. The abort callback in Run also
        // reads stop_, so a download under way ends early.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LiveWishWatch::AddSource(std::unique_ptr<WishSource> source) {
    // Once the thread runs, it reads slots_ without a lock, so a source added after Start is
    // silently dropped.
    if (!thread_.joinable()) slots_.push_back(Slot{std::move(source), {}});
}

void LiveWishWatch::Start() {
    // summaries_ gets one entry per slot here, before the thread starts, so Run can write
    // summaries_[i] by slot index.
    if (thread_.joinable() || slots_.empty()) return;
    summaries_.assign(slots_.size(), {});
    thread_ = std::thread([this] { Run(); });
}

std::vector<std::string> LiveWishWatch::Summaries() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const std::string& summary : summaries_)
        if (!summary.empty()) out.push_back(summary);
    return out;
}

void LiveWishWatch::SetWishes(std::vector<std::string> wishes) {
    {
        std::lock_guard lock(mutex_);
        wishes_ = std::move(wishes);
        // This flag ends the wait in Run at once, so a new list is used without waiting out the
        // rest of the tick.
        wishesChanged_ = true;
    }
    wake_.notify_all();
}

// Each round copies the wishes under the lock and then talks to the sources outside it, so
// SetWishes and Summaries never wait on a download.
void LiveWishWatch::Run() {
    const AbortCheck abort = [this] { return stop_.load(); };
    while (!stop_) {
        std::vector<std::string> wishes;
        {
            std::lock_guard lock(mutex_);
            wishes = wishes_;
            wishesChanged_ = false;
        }
        if (!wishes.empty()) {
            for (std::size_t i = 0; i < slots_.size(); ++i) {
                Slot& slot = slots_[i];
                if (stop_) break;
                // The clock is read again for each source, so time spent on a slow earlier source
                // counts toward the later ones being due.
                const std::uint32_t now = clock_.TickCount();
                if (!slot.source->Due(now)) continue;
                const std::vector<TWishInfo> seen = slot.source->Look(now, wishes, abort);
                if (stop_) break;
                {
                    std::lock_guard lock(mutex_);
                    summaries_[i] = slot.source->Summary();
                }
                for (const WishHit& hit : slot.sieve.Sift(seen, wishes)) {
                    if (!OnWishFound) continue;
                    const std::string where = slot.source->Name();
                    // Synchronize blocks until the GUI thread has run the handler, which is why
                    // capturing hit and where by reference is enough.
                    dispatcher_.Synchronize([&] { OnWishFound(hit.info, hit.wish, where); });
                }
            }
        }
        ++rounds_;
        std::unique_lock lock(mutex_);
        // The thread sleeps until tickMs_ has passed, stop_ is set, or SetWishes has flagged a new
        // list.
        wake_.wait_for(lock, std::chrono::milliseconds(tickMs_), [&] { return stop_.load() || wishesChanged_; });
    }
}

}  // namespace wt
