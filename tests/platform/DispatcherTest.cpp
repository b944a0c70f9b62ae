// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>
#include <thread>

namespace wt {
namespace {

// Synchronize from a worker hands the call to the thread running PumpUntil and blocks until the
// call has run, so returned goes true only afterwards and ranOn must be this test's thread.
TEST(QueueDispatcher, RunsWorkerCallsOnThePumpingThreadAndWaits) {
    QueueDispatcher dispatcher;
    std::thread::id ranOn;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        dispatcher.Synchronize([&] { ranOn = std::this_thread::get_id(); });
        returned = true;
    });
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return returned.load(); }, 5000));
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(QueueDispatcher, CallFromTheGuiThreadRunsDirectly) {
    QueueDispatcher dispatcher;
    bool ran = false;
    // Called on the pumping thread itself, Synchronize runs the call at once, without needing a
    // pump.
    dispatcher.Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(QueueDispatcher, CloseReleasesBlockedWorkersWithoutRunningThem) {
    QueueDispatcher dispatcher;
    std::atomic<bool> ran{false};
    std::thread worker([&] { dispatcher.Synchronize([&] { ran = true; }); });
    // Closed while the worker waits in its hand-off, not before it got there.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (dispatcher.Pending() == 0 && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
    // Pending is 1 once the worker's call is queued; Close then releases the worker without
    // running the call, and a Synchronize made after Close is dropped as well.
    EXPECT_EQ(dispatcher.Pending(), 1u);
    dispatcher.Close();
    worker.join();
    dispatcher.Synchronize([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(dispatcher.IsClosed());
}

TEST(QueueDispatcher, AnErrorOfTheCallIsReportedAndNeverReachesTheWorker) {
    QueueDispatcher dispatcher;
    std::vector<std::string> reported;
    dispatcher.SetErrorReporter([&](const std::string& message) { reported.push_back(message); });
    std::atomic<bool> escaped{false}, done{false};
    std::thread worker([&] {
        try {
            // The exception thrown by the call is caught on the pumping side and its what() goes
            // to the reporter, so the worker's Synchronize returns normally.
            dispatcher.Synchronize([] { throw std::runtime_error("boom"); });
        } catch (...) {
            escaped = true;
        }
        done = true;
    });
    EXPECT_TRUE(dispatcher.PumpUntil([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_FALSE(escaped);
    EXPECT_EQ(reported, (std::vector<std::string>{"boom"}));
}

}  // namespace
}  // namespace wt
