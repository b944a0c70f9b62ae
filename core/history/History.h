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

// A row as stored, with the id that orders the rows (a later row has a greater id).
struct StoredRecording {
    std::int64_t id = 0;
    Recording row;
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
    // Up to `count` rows older than the row `id` (any row for kNewest), newest first: a long
    // history is read a page at a time.
    std::vector<StoredRecording> OlderThan(std::int64_t id, int count);
    // Up to `count` rows newer than the row `id`, oldest first.
    std::vector<StoredRecording> NewerThan(std::int64_t id, int count);
    // The row's file was deleted by the user: its outcome becomes "deleted". Throws EHistoryError.
    void MarkDeleted(std::int64_t id);
    // The files of the whole recordings of a song kept so far, newest first (some may have
    // been deleted or moved since).
    std::vector<std::string> KeptCopies(const std::string& artist, const std::string& title);

    static constexpr std::int64_t kNewest = INT64_MAX;

    static constexpr int kBusyTimeoutMs = 2000;

private:
    [[noreturn]] void Fail(int code, const char* what);
    // The rows after "... FROM recordings ", whose two parameters are id and count.
    std::vector<StoredRecording> Select(const char* where, std::int64_t id, int count);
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

// Whether the row is a whole song that was recorded (kept, set apart or deleted since; not
// skipped): what the Recordings page counts.
inline bool IsRecordedWholeSong(const Recording& row) { return row.kind == kKindWhole && row.outcome != kOutcomeSkipped; }

// The history file in the user's data folder.
inline constexpr const char* kHistoryFileName = "history.db";

}  // namespace wt
