// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/PumpedCall.h"

#include <chrono>
#include <future>
#include <thread>

namespace wt::net {

// Runs work as a packaged task on a new thread and polls its future every 10 ms, calling pump
// between polls.
void RunWhilePumping(const std::function<void()>& work, const std::function<void()>& pump) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        if (pump) pump();
    }
    worker.join();
    // get() rethrows what work threw, only after the join has ended the thread.
    done.get();
}

}  // namespace wt::net
