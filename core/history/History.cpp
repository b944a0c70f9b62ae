// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/History.h"

#include "platform/SetAside.h"

#include <sqlite3.h>

#include <ctime>

namespace wt {

namespace {
// Run on every open; IF NOT EXISTS makes it do nothing on a file that already has these tables and
// indexes.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS recordings("
    " id INTEGER PRIMARY KEY, path TEXT NOT NULL, station TEXT NOT NULL, url TEXT NOT NULL,"
    " genre TEXT NOT NULL, artist TEXT NOT NULL, title TEXT NOT NULL, started INTEGER NOT NULL,"
    " seconds REAL NOT NULL, bytes INTEGER NOT NULL, kind TEXT NOT NULL, outcome TEXT NOT NULL,"
    " reason TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS recordings_started ON recordings(started);"
    // A song is looked for in every rip's history (a song recorded before).
    "CREATE INDEX IF NOT EXISTS recordings_song ON recordings(title, artist);";

// Extended result codes are on (see the constructor), so only the low byte is compared; for
// example an extended corrupt code still carries SQLITE_CORRUPT in its low 8 bits.
bool IsDamage(int code) { return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB; }

// A statement that finalizes itself.
class Statement {
public:
    // rc_ is kept rather than thrown so each caller picks the "read" or "write" label for Fail; a
    // failed prepare leaves stmt_ null, and finalizing null does nothing.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// A NULL column reads as an empty string instead of a null pointer.
std::string Text(sqlite3_stmt* stmt, int column) {
    const auto* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}
}  // namespace

HistoryDb::HistoryDb(const std::string& path) {
    // NOFOLLOW refuses a path that is a symbolic link.
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc != SQLITE_OK) Fail(rc, "open");
    // A lock held by another connection makes a statement retry for up to kBusyTimeoutMs before
    // failing with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    // WAL: a reader (the window's list, wavetrap-rip --history) never waits for the writer;
    // NORMAL sync in WAL loses at most the last transactions on a power cut, never the file.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(rc, "open");
}

HistoryDb::~HistoryDb() { sqlite3_close_v2(db_); }

void HistoryDb::Fail(int code, const char* what) {
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    throw EHistoryError(std::string(what) + ": " + reason, IsDamage(code));
}

void HistoryDb::Add(const std::vector<Recording>& rows) {
    if (rows.empty()) return;
    // IMMEDIATE takes the write lock at once, so a busy database fails here, after the busy
    // timeout, rather than partway through the inserts.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(rc, "write");
    {
        // Prepared once for all rows; every parameter is bound again for each row, so nothing
        // carries over from the previous row after sqlite3_reset.
        Statement insert(db_, "INSERT INTO recordings(path, station, url, genre, artist, title, started, seconds,"
                              " bytes, kind, outcome, reason) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
        rc = insert.rc();
        for (const Recording& row : rows) {
            // The first failing row stops the loop with rc holding its code; the rows inserted
            // before it are undone by the ROLLBACK below.
            if (rc != SQLITE_OK) break;
            sqlite3_stmt* s = insert.get();
            int i = 0;
            // i counts the 1-based parameters in column order: the six texts take 1 to 6, started
            // 7, seconds 8, bytes 9, then kind, outcome and reason 10 to 12.
            for (const std::string* text : {&row.path, &row.station, &row.url, &row.genre, &row.artist, &row.title})
                sqlite3_bind_text(s, ++i, text->c_str(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, ++i, row.started);
            sqlite3_bind_double(s, ++i, row.seconds);
            sqlite3_bind_int64(s, ++i, row.bytes);
            for (const std::string* text : {&row.kind, &row.outcome, &row.reason})
                sqlite3_bind_text(s, ++i, text->c_str(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(s);
            // For an INSERT, DONE is success; turning it into OK lets one rc check serve prepare,
            // step and COMMIT.
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_reset(s);
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The message is read before ROLLBACK, which could replace it.
        const std::string reason = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw EHistoryError("write: " + reason, IsDamage(rc));
    }
}

std::vector<Recording> HistoryDb::Latest(int count) {
    std::vector<Recording> rows;
    // kNewest as the bound id lets every row pass "id < ?", so this yields the newest count rows.
    for (StoredRecording& stored : OlderThan(kNewest, count)) rows.push_back(std::move(stored.row));
    return rows;
}

std::vector<StoredRecording> HistoryDb::OlderThan(std::int64_t id, int count) {
    // Pages go backwards by passing the smallest id of the last page: with ids 1 to 100,
    // OlderThan(kNewest, 20) gives 100 down to 81, then OlderThan(81, 20) gives 80 down to 61.
    return Select("WHERE id < ? ORDER BY id DESC LIMIT ?", id, count);
}

std::vector<StoredRecording> HistoryDb::NewerThan(std::int64_t id, int count) {
    return Select("WHERE id > ? ORDER BY id ASC LIMIT ?", id, count);
}

// where is pasted into the SQL text, so only the constant clauses of this file are passed; id and
// count are bound as parameters 1 and 2.
std::vector<StoredRecording> HistoryDb::Select(const char* where, std::int64_t id, int count) {
    const std::string sql = std::string("SELECT id, path, station, url, genre, artist, title, started, seconds, bytes,"
                                        " kind, outcome, reason FROM recordings ") + where;
    Statement select(db_, sql.c_str());
    if (select.rc() != SQLITE_OK) Fail(select.rc(), "read");
    sqlite3_stmt* s = select.get();
    sqlite3_bind_int64(s, 1, id);
    sqlite3_bind_int(s, 2, count);
    std::vector<StoredRecording> rows;
    int rc;
    // DONE is the normal end; any other code throws and the rows read so far are discarded.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        StoredRecording stored;
        stored.id = sqlite3_column_int64(s, 0);
        Recording& row = stored.row;
        int i = 0;
        for (std::string* text : {&row.path, &row.station, &row.url, &row.genre, &row.artist, &row.title})
            *text = Text(s, ++i);
        row.started = sqlite3_column_int64(s, ++i);
        row.seconds = sqlite3_column_double(s, ++i);
        row.bytes = sqlite3_column_int64(s, ++i);
        for (std::string* text : {&row.kind, &row.outcome, &row.reason}) *text = Text(s, ++i);
        rows.push_back(std::move(stored));
    }
    if (rc != SQLITE_DONE) Fail(rc, "read");
    return rows;
}

void HistoryDb::MarkDeleted(std::int64_t id) {
    Statement update(db_, "UPDATE recordings SET outcome = ? WHERE id = ?");
    if (update.rc() != SQLITE_OK) Fail(update.rc(), "write");
    // SQLITE_STATIC is enough because the constant outlives the statement.
    sqlite3_bind_text(update.get(), 1, kOutcomeDeleted, -1, SQLITE_STATIC);
    sqlite3_bind_int64(update.get(), 2, id);
    // An id with no row still ends in DONE: nothing changes and nothing is thrown.
    const int rc = sqlite3_step(update.get());
    if (rc != SQLITE_DONE) Fail(rc, "write");
}

std::vector<std::string> HistoryDb::KeptCopies(const std::string& artist, const std::string& title) {
    Statement select(db_, "SELECT path FROM recordings WHERE title = ? AND artist = ? AND kind = ? AND outcome = ?"
                          " ORDER BY id DESC LIMIT 16");
    if (select.rc() != SQLITE_OK) Fail(select.rc(), "read");
    sqlite3_stmt* s = select.get();
    int i = 0;
    for (const std::string* text : {&title, &artist})
        sqlite3_bind_text(s, ++i, text->c_str(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    for (const char* text : {kKindWhole, kOutcomeKept}) sqlite3_bind_text(s, ++i, text, -1, SQLITE_STATIC);
    std::vector<std::string> paths;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) paths.push_back(Text(s, 0));
    if (rc != SQLITE_DONE) Fail(rc, "read");
    return paths;
}

std::unique_ptr<HistoryDb> OpenHistory(const std::string& path, std::string* setAside) {
    // Cleared first, so the caller sees it empty when nothing was set aside.
    setAside->clear();
    try {
        return std::make_unique<HistoryDb>(path);
    } catch (const EHistoryError& error) {
        // Only damage is handled here; any other open failure reaches the caller unchanged.
        if (!error.damaged()) throw;
    }
    // Its write-ahead log and index belong to the damaged file: they go with it.
    const std::time_t now = std::time(nullptr);
    try {
        *setAside = MoveAside(path, now);
        // Each companion is moved only when it exists as a plain file, with the same now as the
        // database.
        for (const char* companion : {"-wal", "-shm"})
            if (IsPlainFile(RealFileSystem(), path + companion)) MoveAside(path + companion, now);
    } catch (const std::exception& error) {
        // A failure to set the files aside is reported as damage too.
        throw EHistoryError(error.what(), true);
    }
    // A second failure here is not retried; its EHistoryError reaches the caller.
    return std::make_unique<HistoryDb>(path);
}

}  // namespace wt
