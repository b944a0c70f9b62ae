// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counters that go up often (the songs ripped, one at a time from many rips) are kept here and
// written to the settings store in one go: each write of the store is a commit (a copy of the
// file, a flush and a rename), too dear to make for every song of 198 rips. The owner calls
// Flush about once a second while something is pending, and at exit; a crash loses only
// what was added since the last flush.
#include <cstdint>
#include <map>
#include <string>

namespace wt {

class TzIniData;

class PendingCounts {
public:
    // Adds one to the counter and returns its total, stored and pending.
    std::int32_t Add(TzIniData& settings, const std::string& name);
    bool Pending() const { return !pending_.empty(); }
    // Adds what is pending to the counters in the store. False when the store is read-only;
    // a failure of the file propagates. Either way what was not written stays pending for the
    // next flush.
    bool Flush(TzIniData& settings);

private:
    std::map<std::string, std::int32_t> pending_;  // name -> added since the last flush
};

}  // namespace wt
