// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DataSetFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "catalogue/DatasetError.h"
#include "platform/ByteOrder.h"
#include "texts/UserTexts.h"

namespace wt {

namespace {

// The four bytes every data set file must begin with: ParseDataSetLayout refuses any other start,
// and EmptyDataSetImage writes them at offset 0.
constexpr unsigned char kMagic[4] = {0x42, 0x44, 0x53, 0x1A};

// Header and descriptor integers are 32-bit little-endian. Reading them as signed means a negative
// count, width or start stays negative, so the checks below can refuse it instead of seeing a huge
// value.
std::int32_t ReadI32(const unsigned char* p) { return static_cast<std::int32_t>(ReadLE32(p)); }
void WriteI32(unsigned char* p, std::int32_t v) { WriteLE32(p, static_cast<std::uint32_t>(v)); }

// The refusal text carries the four numbers the length rule used, so the message shows why
// DataStart + count * recordSize did not match the file size.
[[noreturn]] void RefuseLength(std::int64_t dataStart, std::int64_t count, std::int64_t recordSize,
                               std::int64_t fileSize) {
    throw EzDatasetError(texts::InvalidRecordSize(dataStart, count, recordSize, fileSize));
}

// True only when all size bytes at offset were read, so a short read counts as a failure.
bool ReadAt(OpenFile& file, unsigned char* out, std::size_t size, std::int64_t offset) {
    return file.ReadExactly(offset, out, size).ok();
}

}  // namespace

// The header fields read here are the version at 4 (must be 1), the header's record size at 8, the
// field count at 16 and the start of the records at 20. Each descriptor holds a 28-byte name, the
// type at 28, the width at 29 and the size at 33. The checks run in a fixed order: magic, version,
// field count, then the length rule.
DataSetLayout ParseDataSetLayout(const unsigned char* head, std::size_t headSize,
                                 std::int64_t fileSize) {
    if (headSize < 4 || std::memcmp(head, kMagic, 4) != 0)
        throw EzDatasetError(texts::kNotADataSetFile);
    if (headSize < 8 || ReadI32(head + 4) != 1) throw EzDatasetError(texts::kInvalidDataFileVersion);
    // A field count whose descriptors do not fit in the file is refused like a count below 1:
    // nothing is read or allocated beyond the file's own bytes.
    std::int64_t fieldCount = headSize >= 20 ? ReadI32(head + 16) : 0;
    // The int64 arithmetic keeps 41 * fieldCount from overflowing. Even a count of INT32_MAX only
    // yields a total that no real fileSize reaches, so such a count is refused rather than
    // wrapped.
    if (headSize < static_cast<std::size_t>(kHeaderSize) || fieldCount <= 0 ||
        kHeaderSize + kDescriptorSize * fieldCount > fileSize ||
        kHeaderSize + kDescriptorSize * fieldCount > static_cast<std::int64_t>(headSize))
        throw EzDatasetError(texts::kInvalidFieldCount);

    DataSetLayout layout;
    layout.HeaderRecordSize = ReadI32(head + 8);
    layout.DataStart = ReadI32(head + 20);
    std::int64_t recordSize = 0;
    bool widthsSound = true;
    layout.Fields.reserve(static_cast<std::size_t>(fieldCount));
    for (std::int64_t i = 0; i < fieldCount; ++i) {
        const unsigned char* d = head + kHeaderSize + kDescriptorSize * i;
        FieldDescriptor field;
        // The name runs to its first zero byte within the 28-byte slot; a name filling all 28
        // bytes has no terminator and is kept whole.
        field.Name.assign(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), 28));
        field.TypeCode = d[28];
        field.Width = ReadI32(d + 29);
        field.Size = ReadI32(d + 33);
        // A negative width is only noted here and is refused after the loop. The running sum may
        // already be negative or past INT32_MAX, so the offset is clamped to keep its int32 cast
        // defined.
        if (field.Width < 0) widthsSound = false;
        field.Offset = static_cast<std::int32_t>(std::clamp<std::int64_t>(recordSize, 0, INT32_MAX));
        recordSize += field.Width;
        layout.Fields.push_back(std::move(field));
    }
    // Counts the whole records after DataStart. For example, two fields give DataStart 106; with a
    // record size of 10 and a 136-byte file the count is 3. A 131-byte file also gives 2, but 106
    // + 20 != 131, so the length rule below refuses it.
    std::int64_t count = recordSize < 1 ? 0 : (fileSize - layout.DataStart) / recordSize;
    // A header record size that disagrees with the descriptors is refused only when records exist
    // and the widths pass. An empty file passes with any header value, including the 0 that Close
    // later replaces.
    if (count > 0 && widthsSound && recordSize <= kMaxRecordSize && layout.HeaderRecordSize != recordSize)
        throw EzDatasetError(texts::kRecordSizeMismatch);
    // Besides the length rule, records may not overlap the header or descriptors, and the
    // widths must give a record size that can be addressed and held: such files would make
    // writes land in the header, reads leave the record, or a new record need gigabytes.
    if (fileSize != layout.DataStart + count * recordSize || count < 0 || !widthsSound ||
        recordSize > kMaxRecordSize || count > INT32_MAX ||
        layout.DataStart < kHeaderSize + kDescriptorSize * fieldCount)
        RefuseLength(layout.DataStart, count, recordSize, fileSize);
    // The cast is safe because recordSize was refused above kMaxRecordSize. The count is likewise
    // known to be at most INT32_MAX, which Open relies on.
    layout.RecordSize = static_cast<std::int32_t>(recordSize);
    layout.RecordCount = count;
    return layout;
}

// DataStart equals the image size, so there are no records. For example, two fields give 24 + 2 *
// 41 = 106. Each width comes from FieldWidth, and an unsupported type throws before anything is
// returned.
std::vector<unsigned char> EmptyDataSetImage(const std::vector<FieldDef>& defs) {
    std::vector<unsigned char> image(kHeaderSize + kDescriptorSize * defs.size(), 0);
    std::int64_t recordSize = 0;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        auto width = FieldWidth(defs[i].DataType, defs[i].Size);
        if (!width) throw EzDatasetError(texts::kUnsupportedFieldType);
        unsigned char* d = image.data() + kHeaderSize + kDescriptorSize * i;
        // Names are cut at 27 characters. The zero fill therefore leaves at least one terminating
        // zero in the 28-byte name slot, which ParseDataSetLayout's strnlen stops at.
        std::size_t n = std::min<std::size_t>(defs[i].Name.size(), kMaxFieldNameChars);
        std::memcpy(d, defs[i].Name.data(), n);
        d[28] = static_cast<unsigned char>(defs[i].DataType);
        WriteI32(d + 29, *width);
        // Only text fields keep a declared size; number fields store 0 and take their width from
        // the type.
        WriteI32(d + 33, defs[i].DataType == FieldType::ftString ? defs[i].Size : 0);
        WriteI32(d + 37, defs[i].Precision);
        recordSize += *width;
    }
    std::memcpy(image.data(), kMagic, 4);
    WriteI32(image.data() + 4, 1);
    WriteI32(image.data() + 8, static_cast<std::int32_t>(recordSize));
    WriteI32(image.data() + 12, 0);
    WriteI32(image.data() + 16, static_cast<std::int32_t>(defs.size()));
    // Records start right after the descriptors, at the full image size.
    WriteI32(image.data() + 20, static_cast<std::int32_t>(image.size()));
    return image;
}

// Replace mode overwrites an existing file at path. Both a failed write and a failed close are
// reported as the same write error.
void CreateDataSetFile(const std::string& path, const std::vector<FieldDef>& defs, FileSystem& files) {
    std::vector<unsigned char> image = EmptyDataSetImage(defs);  // refuses before creating
    std::unique_ptr<OpenFile> file;
    const FileResult created = files.Open(path, OpenMode::Replace, &file);
    if (!created.ok()) throw EzDatasetError(texts::FileFailure(texts::kCannotCreateFile, path, created.Reason()));
    if (!file->WriteAt(0, image.data(), image.size()).ok() || !file->Close().ok())
        throw EzDatasetError(texts::kStreamWriteError);
}

// Close may throw on a failed header rewrite or close. A destructor must not throw, so the failure
// is swallowed here.
DataSetFile::~DataSetFile() {
    try {
        Close();
    } catch (...) {
        // The header rewrite is best effort when the owner is already being destroyed.
    }
}

void DataSetFile::Open(const std::string& path, bool mayFallBackToReadOnly) {
    // Finishes any file already open before its state is overwritten.
    Close();
    std::unique_ptr<OpenFile> file;
    FileResult opened = files_->Open(path, OpenMode::ReadWrite, &file);
    // Writability comes from the first attempt, so a fallback open leaves writable_ false. A false
    // writable_ makes ReplaceWhole refuse and Close skip its header rewrite.
    const bool writable = opened.ok();
    // Only a permission error or a read-only file system leads to the read-only retry; every other
    // failure is reported at once.
    if (!opened.ok() && mayFallBackToReadOnly && (opened.error() == EACCES || opened.error() == EROFS))
        opened = files_->Open(path, OpenMode::Read, &file);
    if (!opened.ok()) throw EzDatasetError(texts::FileFailure(texts::kCannotOpenFile, path, opened.Reason()));
    FileInfo info;
    if (!file->Info(&info).ok() || !info.regular)
        throw EzDatasetError(texts::FileFailure(texts::kCannotOpenFile, path, texts::kNotARegularFile));
    // The header first, then the descriptors it announces (only as many as the file can
    // hold), then the records straight into memory.
    const std::int64_t fileSize = info.size;
    // A file shorter than 24 bytes gives a short head. ParseDataSetLayout then refuses it with its
    // own texts instead of this code reading past the end.
    std::vector<unsigned char> head(static_cast<std::size_t>(std::min<std::int64_t>(fileSize, kHeaderSize)));
    bool readOk = ReadAt(*file, head.data(), head.size(), 0);
    if (readOk && head.size() == static_cast<std::size_t>(kHeaderSize)) {
        std::int64_t fieldCount = ReadI32(head.data() + 16);
        // The descriptors are read only when they fit in the file. Otherwise head stays at 24
        // bytes and the parser refuses the field count.
        if (fieldCount > 0 && kHeaderSize + kDescriptorSize * fieldCount <= fileSize) {
            // A new buffer rather than resize(): GCC 12 at -O3 misreads the latter's zero fill.
            std::vector<unsigned char> whole(static_cast<std::size_t>(kHeaderSize + kDescriptorSize * fieldCount));
            std::copy(head.begin(), head.end(), whole.begin());
            head = std::move(whole);
            readOk = ReadAt(*file, head.data() + kHeaderSize, head.size() - kHeaderSize, kHeaderSize);
        }
    }
    // On any refusal the new handle in file is dropped when it leaves scope, so the object stays
    // closed and holds no records.
    try {
        if (!readOk) throw EzDatasetError(texts::kStreamReadError);
        layout_ = ParseDataSetLayout(head.data(), head.size(), fileSize);
        // The parser has already proved that fileSize - DataStart equals count * RecordSize, so
        // this buffer holds exactly the records.
        records_.resize(static_cast<std::size_t>(fileSize - layout_.DataStart));
        if (!ReadAt(*file, records_.data(), records_.size(), layout_.DataStart))
            throw EzDatasetError(texts::kStreamReadError);
    } catch (...) {
        records_.clear();
        throw;
    }
    // header_ keeps the raw header for Close's record-size rewrite. prefix_ keeps every byte
    // before the records for ReplaceWhole.
    std::memcpy(header_, head.data(), kHeaderSize);
    prefix_.assign(head.begin(), head.end());
    prefix_.resize(static_cast<std::size_t>(layout_.DataStart), 0);
    // A DataStart beyond the descriptors leaves a gap; it is read from the file so that a
    // whole-file copy reproduces it.
    if (layout_.DataStart > static_cast<std::int64_t>(head.size()) &&
        !ReadAt(*file, prefix_.data() + head.size(), prefix_.size() - head.size(), static_cast<std::int64_t>(head.size()))) {
        records_.clear();
        throw EzDatasetError(texts::kStreamReadError);
    }
    // The parser refused any count above INT32_MAX, so this narrowing keeps the value.
    count_ = static_cast<std::int32_t>(layout_.RecordCount);
    path_ = path;
    writable_ = writable;
    file_ = std::move(file);
    // A replacement of the whole file that a kill interrupted leaves its copy behind.
    if (writable_) RemoveStaleCopies(*files_, path_);
}

void DataSetFile::Close() {
    if (!file_) return;
    // Taking the handle first makes IsOpen false even if the rewrite below throws, so the
    // destructor's later Close returns at once.
    const std::unique_ptr<OpenFile> file = std::move(file_);
    bool rewriteFailed = false;
    // Only a header that declares size 0 is rewritten, and only when the file was opened for
    // writing.
    if (writable_ && ReadI32(header_ + 8) == 0 && layout_.RecordSize != 0) {
        WriteI32(header_ + 8, layout_.RecordSize);
        rewriteFailed = !file->WriteAt(0, header_, kHeaderSize).ok();
    }
    // A failed close counts as a failure only when the file was writable; on a read-only file
    // nothing could be lost.
    if (!file->Close().ok()) rewriteFailed = rewriteFailed || writable_;
    records_.clear();
    records_.shrink_to_fit();
    count_ = 0;
    // Thrown after the records are released, so the object is closed either way.
    if (rewriteFailed) throw EzDatasetError(texts::kStreamWriteError);
}

void DataSetFile::WriteAt(OpenFile& file, std::int64_t offset, const unsigned char* bytes, std::size_t size) {
    if (!file.WriteAt(offset, bytes, size).ok()) throw EzDatasetError(texts::kStreamWriteError);
}

void DataSetFile::WriteRange(std::int32_t first, std::int32_t count) {
    // During a bulk change nothing reaches the disk; EndBulk writes the whole file once.
    if (bulk_) {
        bulkDirty_ = true;
        return;
    }
    // More than one record changed means records moved. That goes through a whole-file copy rather
    // than several in-place writes, which a crash could interrupt partway.
    if (count != 1) {
        ReplaceWhole();
        return;
    }
    const std::size_t rs = static_cast<std::size_t>(layout_.RecordSize);
    WriteAt(*file_, layout_.DataStart + static_cast<std::int64_t>(first) * rs, Record(first), rs);
}

void DataSetFile::EndBulk() {
    // bulk_ is cleared first so that ReplaceWhole writes instead of marking the file dirty again.
    // A bulk change with no edits writes nothing.
    bulk_ = false;
    if (!bulkDirty_) return;
    bulkDirty_ = false;
    ReplaceWhole();
}

// Writes the prefix at 0 and the records at DataStart to a copy with the file's permissions,
// flushes it and renames it over path_. The copy's handle then becomes file_, so later in-place
// writes go to the new file.
void DataSetFile::ReplaceWhole() {
    if (!writable_) throw EzDatasetError(texts::kStreamWriteError);
    std::unique_ptr<OpenFile> copy;
    std::string copyPath;
    // Leftovers from an interrupted replace carry this prefix; Open clears them with
    // RemoveStaleCopies.
    const FileResult created = files_->CreateUnique(path_ + ".new-", &copy, &copyPath);
    if (!created.ok())
        throw EzDatasetError(texts::FileFailure(texts::kCannotCreateFile, path_ + ".new-XXXXXX", created.Reason()));
    FileInfo info;
    FileResult result = file_->Info(&info);
    if (result.ok()) result = copy->SetPermissions(info.permissions);
    if (result.ok()) result = copy->WriteAt(0, prefix_.data(), prefix_.size());
    if (result.ok()) result = copy->WriteAt(layout_.DataStart, records_.data(), records_.size());
    if (result.ok()) result = copy->Sync();
    if (result.ok()) result = files_->RenameOver(copyPath, path_);
    if (!result.ok()) {
        // The copy is closed before it is removed.
        copy.reset();
        (void)files_->Remove(copyPath);  // litter only; the failure reported is the write's
        throw EzDatasetError(texts::FileFailure(texts::kCannotWriteFile, path_, result.Reason()));
    }
    file_ = std::move(copy);
    // The rename is on the disk once the folder is; the file itself already is.
    (void)files_->SyncFolder(FolderOf(path_));
}

void DataSetFile::WriteRecord(std::int32_t index, const unsigned char* bytes) {
    const std::size_t rs = static_cast<std::size_t>(layout_.RecordSize);
    // memmove rather than memcpy because bytes may point into records_ itself, for example at
    // Record(index). index must be below RecordCount; it is not checked here.
    std::memmove(records_.data() + index * rs, bytes, rs);
    WriteRange(index, 1);
}

// Writes to the disk before the memory copy changes, so a failed write throws while count_ and
// records_ are still unchanged.
void DataSetFile::AppendRecord(const unsigned char* bytes) {
    const std::size_t rs = static_cast<std::size_t>(layout_.RecordSize);
    if (bulk_) bulkDirty_ = true;
    else WriteAt(*file_, layout_.DataStart + static_cast<std::int64_t>(count_) * rs, bytes, rs);
    records_.insert(records_.end(), bytes, bytes + rs);
    ++count_;
}

// index must be below RecordCount. The records are removed from memory first; ReplaceWhole then
// writes the shorter file.
void DataSetFile::DeleteRecord(std::int32_t index) {
    const std::size_t rs = static_cast<std::size_t>(layout_.RecordSize);
    auto at = records_.begin() + static_cast<std::ptrdiff_t>(index * rs);
    records_.erase(at, at + static_cast<std::ptrdiff_t>(rs));
    --count_;
    // Moving the tail in place would leave a doubled record when interrupted.
    if (bulk_) bulkDirty_ = true;
    else ReplaceWhole();
}

// For example, from 1 to 3 on A B C D rotates records 1 to 3 left by one and gives A C D B. The
// written range is 1 for 3 records, so the change goes through ReplaceWhole. When from equals to,
// a single record is written in place.
void DataSetFile::MoveRecord(std::int32_t from, std::int32_t to) {
    const std::size_t rs = static_cast<std::size_t>(layout_.RecordSize);
    auto base = records_.begin();
    if (from < to)
        std::rotate(base + from * rs, base + (from + 1) * rs, base + (to + 1) * rs);
    else
        std::rotate(base + to * rs, base + from * rs, base + (from + 1) * rs);
    std::int32_t first = std::min(from, to);
    WriteRange(first, std::abs(to - from) + 1);
}

// order must hold RecordCount indices, each below RecordCount; they are not checked here.
void DataSetFile::Reorder(const std::vector<std::int32_t>& order) {
    const std::size_t rs = static_cast<std::size_t>(layout_.RecordSize);
    // Records of no bytes (fields of width 0) have no order to keep; there is nothing to copy.
    if (rs == 0) return;
    std::vector<unsigned char> sorted(records_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        std::memcpy(sorted.data() + i * rs, records_.data() + order[i] * rs, rs);
    records_.swap(sorted);
    // With one record or none the order cannot change, so nothing is written.
    if (count_ > 1) WriteRange(0, count_);
}

}  // namespace wt
