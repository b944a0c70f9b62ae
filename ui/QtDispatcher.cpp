// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtDispatcher.h"

#include <QThread>

#include <algorithm>
#include <exception>

namespace wt::ui {

// The posting worker and the queued lambda share each Job, and the shared_ptr keeps it alive for
// whichever of the two ends last.
struct QtDispatcher::Job {
    std::function<void()> fn;
    bool started = false;    // guarded by mutex_
    bool finished = false;   // guarded by mutex_
    bool abandoned = false;  // guarded by mutex_: closed before it started
};

QtDispatcher::QtDispatcher() : context_(std::make_unique<QObject>()) {}

QtDispatcher::~QtDispatcher() { Close(); }

void QtDispatcher::Synchronize(const std::function<void()>& fn) {
    // On the GUI thread the call runs at once, because blocking here would stop the event loop
    // that must run the posted job.
    if (QThread::currentThread() == context_->thread()) {
        if (!IsClosed()) RunGuarded(fn);
        return;
    }
    auto job = std::make_shared<Job>();
    job->fn = fn;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The check and the push share Close's lock, so a job is either in pending_ when Close
        // abandons it or is never posted.
        if (closed_) return;
        pending_.push_back(job);
    }
    QMetaObject::invokeMethod(context_.get(), [this, job] { Run(job); }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate re-checks the job's own flags, so a wake-up meant for another job, or a
    // spurious one, goes back to waiting.
    finished_.wait(lock, [&] { return job->finished || job->abandoned; });
}

void QtDispatcher::Run(const std::shared_ptr<Job>& job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (job->abandoned) return;
        job->started = true;
        // Once started, the job leaves pending_, so Close cannot abandon it and its worker waits
        // until fn has run.
        pending_.erase(std::remove(pending_.begin(), pending_.end(), job), pending_.end());
    }
    RunGuarded(job->fn);
    std::lock_guard<std::mutex> lock(mutex_);
    job->finished = true;
    // All waiters are woken because they share one condition variable, each waiting for its own
    // job.
    finished_.notify_all();
}

void QtDispatcher::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    for (auto& job : pending_) job->abandoned = true;
    pending_.clear();
    finished_.notify_all();
}

bool QtDispatcher::IsClosed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

}  // namespace wt::ui
