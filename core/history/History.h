// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history of recordings: one row for every song a rip wrote, set apart, deleted or
// skipped, in an SQLite database (WAL, so readers never wait for the writer). The schema:
//
//   recordings(id INTEGER PRIMARY KEY, path TEXT, station TEXT, url TEXT, genre TEXT,
//              artist TEXT, title TEXT, started INTEGER (seconds since 1970 UTC),
//              seconds REAL, bytes INTEGER, kind TEXT, outcome TEXT, reason TEXT)
//
// kind is "whole", "partial" or "wish"; outcome "kept", "set apart", "deleted" or "skipped"
// (reason then says why); path is "" when nothing stays on disk.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace wt {

struct Recording {
    std::string path;
    std::string station;
    std::string url;
    std::string genre;
    std::string artist;
    std::string title;
    std::int64_t started = 0;
    double seconds = 0;
    std::int64_t bytes = 0;
    std::string kind;
    std::string outcome;
    std::string reason;
    bool operator==(const Recording&) const = default;
};

// A database that cannot be opened or written; what() is SQLite's reason. damaged() when the
// file is not a database or is corrupt (it is then set aside, see OpenHistory).
class EHistoryError : public std::runtime_error {
public:
    EHistoryError(const std::string& what, bool damaged) : std::runtime_error(what), damaged_(damaged) {}
    bool damaged() const { return damaged_; }

private:
    bool damaged_;
};

class HistoryDb {
public:
    // Opens (creating when missing) the database at path and its table. Throws EHistoryError.
    explicit HistoryDb(const std::string& path);
    ~HistoryDb();
    HistoryDb(const HistoryDb&) = delete;
    HistoryDb& operator=(const HistoryDb&) = delete;

    // Adds the rows in one transaction. Throws EHistoryError (then none is added).
    void Add(const std::vector<Recording>& rows);
    // The last `count` rows, newest first.
    std::vector<Recording> Latest(int count);

    static constexpr int kBusyTimeoutMs = 2000;

private:
    [[noreturn]] void Fail(int code, const char* what);
    sqlite3* db_ = nullptr;
};

// Opens the history at path; a damaged file is set aside first (renamed beside itself, see
// SetAside.h) and a new one started, and *setAside gets the name it was set aside under.
// Throws EHistoryError when even a new one cannot be opened.
std::unique_ptr<HistoryDb> OpenHistory(const std::string& path, std::string* setAside);

inline constexpr const char* kKindWhole = "whole";
inline constexpr const char* kKindPartial = "partial";
inline constexpr const char* kKindWish = "wish";
inline constexpr const char* kOutcomeKept = "kept";
inline constexpr const char* kOutcomeSetApart = "set apart";
inline constexpr const char* kOutcomeDeleted = "deleted";
inline constexpr const char* kOutcomeSkipped = "skipped";
inline constexpr const char* kReasonRecordedBefore = "recorded before";

// The history file in the user's data folder.
inline constexpr const char* kHistoryFileName = "history.db";

}  // namespace wt
