// SPDX-License-Identifier: GPL-3.0-or-later
// The runner over a simulated week: rips start and stop at their local times across the night
// the clocks go forward, overlapping schedules of one station make one rip, a program started
// inside a window records the rest, and a rip stopped by hand stays stopped until the next one.
#include "BerlinTime.h"

#include "schedule/ScheduleRunner.h"

#include <map>
#include <string>
#include <vector>

namespace wt::schedule::test {
namespace {

// The host's rips, as a log of what the runner asked for.
class LoggedRips : public RipControl {
public:
    // Log lines are stamped with the clock's time. The clock is held by reference, so it must
    // outlive this object; the fixture's member order ensures that.
    explicit LoggedRips(const ManualClock& clock) : clock_(clock) {}

    // A refusal returns 0 with a reason. Otherwise handles count up from 1 by pre-increment, so 0
    // never names a running rip.
    std::int64_t StartRip(const Schedule& s, std::int64_t end, std::string& reason) override {
        if (refuse) {
            reason = "You have reached the rip limit Wave Trap can support.";
            Log("refused " + s.title);
            return 0;
        }
        ripping_[++last_] = s.title;
        // substr(11) drops the "YYYY-MM-DD " part of Local, leaving only the end's time of day.
        Log("start " + s.title + " until " + BerlinTime::Local(end).substr(11));
        return last_;
    }
    // Extending only logs; the new end is not stored here.
    void ExtendRip(std::int64_t handle, std::int64_t end) override {
        Log("extend " + ripping_[handle] + " until " + BerlinTime::Local(end).substr(11));
    }
    // A handle removed by StopByHand answers false here. This is how the runner learns of a stop
    // it did not ask for.
    bool IsRipping(std::int64_t handle) override { return ripping_.count(handle) > 0; }
    void StopRip(std::int64_t handle) override {
        Log("stop " + ripping_[handle]);
        ripping_.erase(handle);
    }
    // The user's Stop ripping.
    void StopByHand(const std::string& title) {
        // Removes the rip without logging, so the log holds only what the runner asked for. A
        // title that is not ripping fails the test.
        for (auto it = ripping_.begin(); it != ripping_.end(); ++it)
            if (it->second == title) {
                ripping_.erase(it);
                return;
            }
        ADD_FAILURE() << title << " is not ripping";
    }

    // Each entry reads "<local time> <action>", in the order the runner made its calls.
    std::vector<std::string> log;
    // While true, StartRip refuses every start.
    bool refuse = false;

private:
    void Log(const std::string& what) { log.push_back(BerlinTime::Local(clock_.UnixTime()) + " " + what); }
    const ManualClock& clock_;
    // The running rips, mapped from handle to schedule title.
    std::map<std::int64_t, std::string> ripping_;
    std::int64_t last_ = 0;
};

constexpr int H = 3600;

// The length fields stay at Schedule's defaults. The expected logs show these give a one-hour
// window.
Schedule Show(const std::string& title, const std::string& url, LocalDate date, int start, Repeat repeat) {
    Schedule s;
    s.title = title;
    s.url = url;
    s.date = date;
    s.startSecond = start;
    s.repeat = repeat;
    return s;
}

// clock, rips and runner are declared in that order because each is built with references to the
// ones before it.
class Runner : public BerlinTime {
protected:
    // Polls every 10 seconds of simulated time until the local time `to`.
    void RunUntil(std::int64_t to) {
        // Advance takes milliseconds, so each step is 10 seconds. Starting from a whole minute,
        // every poll falls on a 10-second mark, which is why the logged times are exact. The loop
        // stops at or just past to.
        while (clock.UnixTime() < to) {
            clock.Advance(10 * 1000);
            runner.Poll();
        }
    }
    // Sets the clock directly and polls once, as if the program had been started at that moment.
    // Also used to jump ahead in the middle of a test.
    void StartAt(std::int64_t t) {
        clock.SetUnixTime(t);
        runner.Poll();
    }

    ManualClock clock;
    LoggedRips rips{clock};
    ScheduleRunner runner{rips, clock};
};

TEST_F(Runner, AWeekOfSchedulesAcrossTheNightTheClocksGoForward) {
    // Friday 27 March to Friday 3 April 2026; summer time starts on Sunday the 29th.
    Schedule weekly = Show("Jazz FM", "http://jazz", {2026, 3, 1}, 20 * H, Repeat::Weekdays);
    weekly.weekdays = 1 << 4 | 1 << 6;  // Fri, Sun
    weekly.durationSeconds = 2 * H;
    Schedule special = Show("Jazz FM special", "http://jazz", {2026, 3, 27}, 21 * H, Repeat::Once);
    special.length = Length::Until;
    // The special ends by clock time and starts at 21:00, overlapping the weekly show on the same
    // url.
    special.endSecond = 23 * H;
    Schedule night = Show("Night Talk", "http://talk", {2026, 3, 28}, 1 * H + 1800, Repeat::Daily);
    night.durationSeconds = 2 * H;
    Schedule off = night;
    off.title = "Switched off";
    off.url = "http://off";
    // Switched off, so it appears nowhere in the log even though it copies night's times.
    off.enabled = false;
    runner.SetSchedules({weekly, special, night, off});

    StartAt(At(2026, 3, 27, 12, 0));
    EXPECT_EQ(Local(runner.NextRecording()->window.start), "2026-03-27 20:00:00");
    // Polls every 10 seconds over the whole week. Each window is started and stopped at its local
    // times.
    RunUntil(At(2026, 4, 3, 12, 0));
    const std::vector<std::string> expected = {
        "2026-03-27 20:00:00 start Jazz FM until 22:00:00",
        "2026-03-27 21:00:00 extend Jazz FM until 23:00:00",  // the special overlaps: one rip
        "2026-03-27 23:00:00 stop Jazz FM",
        "2026-03-28 01:30:00 start Night Talk until 03:30:00",
        "2026-03-28 03:30:00 stop Night Talk",
        "2026-03-29 01:30:00 start Night Talk until 04:30:00",  // two real hours over the jump
        "2026-03-29 04:30:00 stop Night Talk",
        "2026-03-29 20:00:00 start Jazz FM until 22:00:00",
        "2026-03-29 22:00:00 stop Jazz FM",
        "2026-03-30 01:30:00 start Night Talk until 03:30:00",
        "2026-03-30 03:30:00 stop Night Talk",
        "2026-03-31 01:30:00 start Night Talk until 03:30:00",
        "2026-03-31 03:30:00 stop Night Talk",
        "2026-04-01 01:30:00 start Night Talk until 03:30:00",
        "2026-04-01 03:30:00 stop Night Talk",
        "2026-04-02 01:30:00 start Night Talk until 03:30:00",
        "2026-04-02 03:30:00 stop Night Talk",
        "2026-04-03 01:30:00 start Night Talk until 03:30:00",
        "2026-04-03 03:30:00 stop Night Talk",
    };
    // On the night the clocks jump, Night Talk ends at 04:30 by the clock, two real hours after
    // 01:30. On every other night it ends at 03:30.
    EXPECT_EQ(rips.log, expected);
    // The run stops at noon on the final Friday, so that evening's weekly show is the next
    // recording.
    EXPECT_EQ(Local(runner.NextRecording()->window.start), "2026-04-03 20:00:00");
    EXPECT_EQ(runner.NextRecording()->schedule.title, "Jazz FM");
}

// A runs from 20:00 to 23:00, and B lies inside it, leaving no trace. C starts as A ends, so A is
// extended to C's end instead of being stopped and restarted. D, on another url, gets a rip of its
// own.
TEST_F(Runner, TwoSchedulesOfOneStationMakeOneRipToTheLaterEndWhicheverEndsFirst) {
    Schedule longer = Show("A", "http://same", {2026, 5, 8}, 20 * H, Repeat::Once);
    longer.durationSeconds = 3 * H;
    Schedule inside = Show("B", "http://same", {2026, 5, 8}, 21 * H, Repeat::Once);
    Schedule follows = Show("C", "http://same", {2026, 5, 8}, 23 * H, Repeat::Once);  // starts as A ends
    Schedule other = Show("D", "http://other", {2026, 5, 8}, 21 * H, Repeat::Once);
    runner.SetSchedules({longer, inside, follows, other});
    StartAt(At(2026, 5, 8, 19, 0));
    RunUntil(At(2026, 5, 9, 2, 0));
    EXPECT_EQ(rips.log, (std::vector<std::string>{
                            "2026-05-08 20:00:00 start A until 23:00:00",
                            "2026-05-08 21:00:00 start D until 22:00:00",
                            "2026-05-08 22:00:00 stop D",
                            "2026-05-08 23:00:00 extend A until 00:00:00",
                            "2026-05-09 00:00:00 stop A",
                        }));
}

TEST_F(Runner, StartedInsideAWindowItRecordsTheRest) {
    Schedule show = Show("Jazz FM", "http://jazz", {2026, 5, 8}, 20 * H, Repeat::Daily);
    show.durationSeconds = 2 * H;
    runner.SetSchedules({show});
    // Started 75 minutes into a 20:00 to 22:00 window: the rip starts at once and keeps the
    // window's end.
    StartAt(At(2026, 5, 8, 21, 15));
    RunUntil(At(2026, 5, 8, 23, 0));
    EXPECT_EQ(rips.log, (std::vector<std::string>{"2026-05-08 21:15:00 start Jazz FM until 22:00:00",
                                                  "2026-05-08 22:00:00 stop Jazz FM"}));
}

TEST_F(Runner, ARipStoppedByHandWaitsForTheNextWindow) {
    Schedule show = Show("Jazz FM", "http://jazz", {2026, 5, 8}, 20 * H, Repeat::Daily);
    show.durationSeconds = 2 * H;
    runner.SetSchedules({show});
    std::vector<std::string> ended;
    // atEnd is false for a rip that stopped before its window ended. It is true for one the runner
    // stopped at the end.
    runner.OnEnded = [&](const std::string& title, bool atEnd) { ended.push_back(title + (atEnd ? " at end" : " early")); };
    StartAt(At(2026, 5, 8, 19, 0));
    RunUntil(At(2026, 5, 8, 20, 30));
    // No stop is logged for this window: the rip was already gone when the runner looked. It is
    // not restarted within that window.
    rips.StopByHand("Jazz FM");
    RunUntil(At(2026, 5, 9, 23, 0));
    EXPECT_EQ(rips.log, (std::vector<std::string>{"2026-05-08 20:00:00 start Jazz FM until 22:00:00",
                                                  "2026-05-09 20:00:00 start Jazz FM until 22:00:00",
                                                  "2026-05-09 22:00:00 stop Jazz FM"}));
    // Both windows are reported: the first ended early by hand, the second at its end.
    EXPECT_EQ(ended, (std::vector<std::string>{"Jazz FM early", "Jazz FM at end"}));
}

TEST_F(Runner, ARefusedStartIsReportedOnceAndTheNextWindowTriesAgain) {
    Schedule show = Show("Jazz FM", "http://jazz", {2026, 5, 8}, 20 * H, Repeat::Daily);
    runner.SetSchedules({show});
    std::vector<std::string> failures;
    runner.OnStartFailed = [&](const Schedule& s, const std::string& reason) { failures.push_back(s.title + ": " + reason); };
    rips.refuse = true;
    StartAt(At(2026, 5, 8, 19, 59));
    // Refused at 20:00 and polled every 10 seconds until 21:30, yet reported only once and not
    // retried within that window.
    RunUntil(At(2026, 5, 8, 21, 30));
    rips.refuse = false;
    // With starts allowed again, the next day's window starts normally.
    RunUntil(At(2026, 5, 9, 20, 30));
    EXPECT_EQ(rips.log, (std::vector<std::string>{"2026-05-08 20:00:00 refused Jazz FM",
                                                  "2026-05-09 20:00:00 start Jazz FM until 21:00:00"}));
    EXPECT_EQ(failures, std::vector<std::string>{"Jazz FM: You have reached the rip limit Wave Trap can support."});
}

TEST_F(Runner, SwitchingOffOrDeletingARunningScheduleStopsItsRip) {
    Schedule show = Show("Jazz FM", "http://jazz", {2026, 5, 8}, 20 * H, Repeat::Daily);
    runner.SetSchedules({show});
    StartAt(At(2026, 5, 8, 20, 10));
    // The schedule is switched off while its rip runs. The stop comes at the next poll, 1000 ms
    // later, and is logged at 20:10:01.
    show.enabled = false;
    runner.SetSchedules({show});
    clock.Advance(1000);
    runner.Poll();
    EXPECT_FALSE(runner.NextRecording()) << "an off schedule is not next";
    show.enabled = true;  // on again: the rest of the window is recorded
    runner.SetSchedules({show});
    StartAt(At(2026, 5, 8, 20, 30));
    // An empty schedule list stops the running rip at the next poll, a minute later.
    runner.SetSchedules({});
    StartAt(At(2026, 5, 8, 20, 31));
    EXPECT_EQ(rips.log, (std::vector<std::string>{"2026-05-08 20:10:00 start Jazz FM until 21:00:00",
                                                  "2026-05-08 20:10:01 stop Jazz FM",
                                                  "2026-05-08 20:30:00 start Jazz FM until 21:00:00",
                                                  "2026-05-08 20:31:00 stop Jazz FM"}));
}

}  // namespace
}  // namespace wt::schedule::test
