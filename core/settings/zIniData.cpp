// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/zIniData.h"

#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/ByteOrder.h"
#include "platform/FileNames.h"
#include "platform/StringList.h"
#include "platform/TextEncoding.h"
#include "settings/Crc32.h"
#include "settings/DateTime.h"
#include "settings/IniLayout.h"
#include "texts/UserTexts.h"

namespace wt {

using namespace ini;

namespace {

// Stores the double's IEEE bits little-endian whatever the host byte order: the low 32 bits at p,
// the high 32 at p + 4, eight bytes in all, so GetDouble on any host gives back the same value.
void PutDouble(unsigned char* p, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteLE32(p, static_cast<std::uint32_t>(bits));
    WriteLE32(p + 4, static_cast<std::uint32_t>(bits >> 32));
}

// Joins the two little-endian halves back into the 64-bit pattern and copies it into a double bit
// for bit, with no numeric conversion.
double GetDouble(const unsigned char* p) {
    const std::uint64_t bits = ReadLE32(p) | (static_cast<std::uint64_t>(ReadLE32(p + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Sets the file's modification time at the two-second precision of a DOS file date.
void SetFileTimeFromDateTime(const std::string& path, double dateTime) {
    // A date that cannot be turned into a time_t leaves the file's time unchanged.
    std::time_t t = TimeTFromDateTime(dateTime);
    if (t == static_cast<std::time_t>(-1)) return;
    // Rounds down to an even second, so 1001 becomes 1000.
    t -= t % 2;
    struct timespec times[2];
    // UTIME_OMIT keeps the access time; only the modification time in times[1] is set.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = t;
    times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);  // failures are of no consequence
}

}  // namespace

TzIniData::TzIniData(std::string programFolder) : programFolder_(std::move(programFolder)) {}

// SetFileName with a non-empty name opens the file at once, so an open failure throws out of the
// constructor.
TzIniData::TzIniData(const std::string& fileName, bool readOnly, std::string programFolder)
    : programFolder_(std::move(programFolder)), readOnly_(readOnly) {
    SetFileName(fileName);
}

// The same, but file_ works through `files` instead of the default real file system.
TzIniData::TzIniData(FileSystem& files, const std::string& fileName, bool readOnly, std::string programFolder)
    : programFolder_(std::move(programFolder)), readOnly_(readOnly), file_(files) {
    SetFileName(fileName);
}

TzIniData::~TzIniData() { Close(); }

// Only ASCII a..z are upper-cased, so "Volume" and "VOLUME" share one key while other letters keep
// their case; the CRC's 32 bits are taken as a signed key, the order the table is sorted in.
std::int32_t TzIniData::KeyOf(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return static_cast<std::int32_t>(Crc32(upper));
}

std::string TzIniData::ResolvedPath() const {
    // "cfg.dat" resolves to the program folder plus "cfg.dat"; "data/cfg.dat" or "/etc/cfg.dat" is
    // used as given, a relative one against the working directory.
    if (fileName_.find('/') != std::string::npos) return fileName_;
    return JoinPath(WithTrailingSlash(programFolder_), fileName_);
}

void TzIniData::SetFileName(const std::string& fileName) {
    // Assigning the open file's own name keeps the store and its current record as they are.
    if (active_ && fileName == fileName_) return;
    Close();
    fileName_ = fileName;
    if (!fileName_.empty()) Open();
}

void TzIniData::SetActive(bool active) {
    if (active) Open();
    else Close();
}

void TzIniData::SetReadOnly(bool readOnly) {
    if (active_ && readOnly != readOnly_)
        throw EzIniDataError(texts::CannotChangeReadOnly(fileName_));
    readOnly_ = readOnly;
}

// A fresh store: a zeroed header with the magic and the creation time, and an information block
// whose table offset is kDataStart with zero records and a zero counter, so both the data area and
// the table are empty.
void TzIniData::CreateEmptyFile(const std::string& path) {
    unsigned char bytes[kDataStart] = {};
    std::memcpy(bytes, kMagic, sizeof kMagic);
    const double now = NowDateTime();
    PutDouble(bytes + 8, now);
    WriteLE32(bytes + 16, kDataStart);
    PutDouble(bytes + 24, now);
    file_.Create(path, bytes, sizeof bytes);
}

void TzIniData::FailOpen(const char* message) {
    // The descriptor is closed before throwing; active_ is still false, so a later Close() does
    // nothing more.
    file_.Close();
    throw EzIniDataError(std::string(message) + fileName_);
}

void TzIniData::Open() {
    if (active_ || fileName_.empty()) return;
    const std::string path = ResolvedPath();
    // A missing file is created empty first, so a new name opens as an empty store.
    if (!file_.Exists(path)) CreateEmptyFile(path);
    file_.Open(path, readOnly_);
    // A file shorter than the header and information block cannot be a store.
    if (file_.Size() < kDataStart) FailOpen(texts::kIniCorrupted);
    unsigned char header[kHeaderSize];
    file_.ReadAt(0, header, sizeof header);
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) FailOpen(texts::kIniWrongFormat);
    creationTime_ = GetDouble(header + 8);
    ReadInfo();
    // A table that does not fit the file would make every edit move the wrong bytes.
    if (!InfoFitsFile()) FailOpen(texts::kIniCorrupted);
    // The counter seen at open is the baseline against which Refresh detects other writers'
    // commits.
    lastCounter_ = info_.counter;
    active_ = true;
    current_.reset();
    currentIndex_ = -1;
    // With records, the first in key order becomes current, so an empty name works right after
    // opening.
    if (info_.recordCount > 0) SetCurrent(0);
}

void TzIniData::Close() noexcept {
    // Closing twice, or closing a store that never opened, does nothing.
    if (!active_) return;
    file_.Close();
    active_ = false;
    current_.reset();
    currentIndex_ = -1;
    // Stamps the file with the last change time from the information block; a read-only store
    // leaves the file's time alone.
    if (!readOnly_) SetFileTimeFromDateTime(ResolvedPath(), info_.lastChange);
}

void TzIniData::Refresh() {
    // Guards re-entry: AfterRefresh may call reads or writes, which call Refresh again; the Reset
    // object below clears the flag even when an exception leaves.
    if (refreshing_) return;
    if (!active_) throw EzIniDataError(texts::IniNotOpen(fileName_));
    refreshing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{refreshing_};

    // Done before ReadInfo so the block is read from whichever file is now in place.
    file_.FollowReplacement();  // another writer's commit puts a new file in place
    ReadInfo();
    if (!InfoFitsFile()) throw EzIniDataError(texts::kIniCorrupted + fileName_);
    // An unchanged counter means no commit since the last look, so the cached current record still
    // holds.
    if (info_.counter == lastCounter_) return;
    lastCounter_ = info_.counter;
    if (current_) {
        const std::int32_t key = current_->key;
        // The cheap check first: when the key still sits at the same index it stays current;
        // otherwise a binary search finds where it moved, and a key that was deleted leaves no
        // current record.
        if (currentIndex_ < info_.recordCount && ReadEntry(currentIndex_).key == key) {
            SetCurrent(currentIndex_);
        } else {
            const Found f = Find(key);
            if (f.found) {
                SetCurrent(f.index);
            } else {
                current_.reset();
                currentIndex_ = -1;
            }
        }
    }
    if (AfterRefresh) AfterRefresh(*this);
}

std::int32_t TzIniData::KeyForOperation(std::string_view name) const {
    // An empty name resolves to the current record's key and needs one to be current, else
    // kInvalidRecordName.
    if (!name.empty()) return KeyOf(name);
    // An empty name designates the current record.
    if (info_.recordCount == 0 || !current_) throw EzIniDataError(texts::kInvalidRecordName);
    return current_->key;
}

std::string TzIniData::ReadString(std::string_view name, std::string_view defaultValue) {
    Refresh();
    const Found f = Find(KeyForOperation(name));
    if (!f.found) return std::string(defaultValue);
    SetCurrent(f.index);
    // An integer record reads as its decimal text, so 42 gives "42".
    if (current_->IsInteger()) return std::to_string(current_->value);
    std::string bytes;
    // Data that cannot be read falls back to the default rather than throwing.
    if (!ReadData(*current_, bytes)) return std::string(defaultValue);
    return DecodeText(bytes);
}

std::string TzIniData::RecordText(const IniEntry& entry) {
    if (entry.IsInteger()) return std::to_string(entry.value);
    std::string bytes;
    // Unlike ReadString, the result of ReadData is not checked and no default replaces what it
    // left in bytes.
    ReadData(entry, bytes);
    return DecodeText(bytes);
}

// A change that fails half-way is dropped whole: the file stays as the last commit left it.
class TzIniData::ChangeScope {
public:
    explicit ChangeScope(TzIniData& store) : store_(store) {}
    // If a copy is still open when the operation ends (an exception, or a return before Commit),
    // it is dropped, and the cached current record, which may describe the dropped change, is
    // forgotten.
    ~ChangeScope() {
        if (!store_.file_.Changing()) return;
        store_.file_.Abandon();
        store_.current_.reset();
        store_.currentIndex_ = -1;
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    TzIniData& store_;
};

bool TzIniData::WriteString(std::string_view name, std::string_view value) {
    ChangeScope scope(*this);
    Refresh();
    const std::int32_t key = KeyForOperation(name);
    // The key is resolved first, so an empty name with no current record throws even on a
    // read-only store; otherwise read-only just answers false.
    if (readOnly_) return false;
    // An empty value removes the setting; the answer is false whether or not there was one to
    // remove.
    if (value.empty()) {
        const Found f = Find(key);
        if (f.found) {
            DeleteAt(f.index);
            Commit();
        }
        return false;
    }
    StoreData(key, value);
    return true;
}

bool TzIniData::WriteStrings(std::string_view name, const std::vector<std::string>& lines) {
    std::string text;
    try {
        // An empty list joins to "", which WriteString takes as a delete.
        text = JoinLinesCrLf(lines);
    } catch (const std::exception&) {
        throw EzIniDataError(texts::SaveToStreamError(name));
    }
    return WriteString(name, text);
}

std::int32_t TzIniData::ReadInteger(std::string_view name, std::int32_t defaultValue) {
    Refresh();
    const Found f = Find(KeyForOperation(name));
    if (!f.found) return defaultValue;
    SetCurrent(f.index);
    return current_->value;
}

bool TzIniData::WriteInteger(std::string_view name, std::int32_t value) {
    ChangeScope scope(*this);
    Refresh();
    const std::int32_t key = KeyForOperation(name);
    if (readOnly_) return false;
    Found f = Find(key);
    if (f.found) {
        IniEntry entry = ReadEntry(f.index);
        // An integer record is overwritten in its own entry; its index does not move since the key
        // is the same.
        if (entry.IsInteger()) {
            entry.value = value;
            WriteEntry(f.index, entry);
            Commit();
            SetCurrent(f.index);
            return true;
        }
        // A data record under this key is removed, then Find runs again for the insertion point in
        // the changed table.
        DeleteAt(f.index);
        f = Find(key);
    }
    // dataOffset 0 makes this an integer record; SetCurrent comes after Commit so it reads the
    // committed file.
    InsertEntry(f.index, IniEntry{key, 0, value});
    Commit();
    SetCurrent(f.index);
    return true;
}

bool TzIniData::ReadBool(std::string_view name, bool defaultValue) {
    Refresh();
    const Found f = Find(KeyForOperation(name));
    if (!f.found) return defaultValue;
    SetCurrent(f.index);
    // Only the low byte counts: a stored 1 or 255 reads true, 256 reads false.
    return (current_->value & 0xFF) != 0;
}

bool TzIniData::WriteBool(std::string_view name, bool value) { return WriteInteger(name, value ? 1 : 0); }

bool TzIniData::DeleteValue(std::string_view name) {
    ChangeScope scope(*this);
    Refresh();
    // Here an empty name never stands for the current record, and a read-only store throws instead
    // of answering false.
    if (name.empty()) return false;
    if (readOnly_) throw EzIniDataError(texts::CannotWriteReadOnly(fileName_));
    const Found f = Find(KeyOf(name));
    if (!f.found) return false;
    DeleteAt(f.index);
    Commit();
    return true;
}

bool TzIniData::ValueExists(std::string_view name) {
    Refresh();
    // Refresh runs first, so a closed store throws even for an empty name.
    return !name.empty() && Find(KeyOf(name)).found;
}

std::vector<IniEntry> TzIniData::Records() {
    Refresh();
    std::vector<IniEntry> entries;
    // Refresh has already checked that recordCount is non-negative and the table fits the file.
    entries.reserve(static_cast<std::size_t>(info_.recordCount));
    for (std::int32_t i = 0; i < info_.recordCount; ++i) entries.push_back(ReadEntry(i));
    return entries;
}

void TzIniData::ReadInfo() {
    unsigned char block[kInfoSize];
    file_.ReadAt(kInfoOffset, block, sizeof block);
    info_.tableOffset = static_cast<std::int32_t>(ReadLE32(block));
    info_.recordCount = static_cast<std::int32_t>(ReadLE32(block + 4));
    info_.lastChange = GetDouble(block + 8);
    info_.counter = static_cast<std::int32_t>(ReadLE32(block + 16));
    info_.reserved = static_cast<std::int32_t>(ReadLE32(block + 20));
}

void TzIniData::WriteInfo() {
    // Every written block carries the time of its writing, which Close later puts on the file.
    info_.lastChange = NowDateTime();
    unsigned char block[kInfoSize];
    WriteLE32(block, static_cast<std::uint32_t>(info_.tableOffset));
    WriteLE32(block + 4, static_cast<std::uint32_t>(info_.recordCount));
    PutDouble(block + 8, info_.lastChange);
    WriteLE32(block + 16, static_cast<std::uint32_t>(info_.counter));
    WriteLE32(block + 20, static_cast<std::uint32_t>(info_.reserved));
    file_.WriteAt(kInfoOffset, block, sizeof block);
}

bool TzIniData::InfoFitsFile() const {
    if (info_.tableOffset < kDataStart || info_.recordCount < 0) return false;
    // Done in 64 bits so a large count cannot overflow: a table at offset 1000 with 5 entries of
    // 12 bytes needs a file of at least 1060 bytes.
    return static_cast<std::int64_t>(info_.tableOffset) + std::int64_t{kEntrySize} * info_.recordCount <= file_.Size();
}

void TzIniData::Commit() {
    // Re-reads the block as the change left it in the file (the copy, while changing), so the
    // fields written back are those and not an older info_.
    ReadInfo();
    // Wraps from kLastCounter to 0; the addition is done unsigned so no signed overflow can
    // happen.
    info_.counter = info_.counter == kLastCounter
                        ? 0
                        : static_cast<std::int32_t>(static_cast<std::uint32_t>(info_.counter) + 1u);
    // Our own commit is recorded as seen, so the next Refresh does not treat it as another
    // writer's change.
    lastCounter_ = info_.counter;
    WriteInfo();
    file_.Commit();
}

}  // namespace wt
