// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/zDataset.h"

#include <cstring>
#include <filesystem>

#include "catalogue/DatasetFilter.h"
#include "platform/FileNames.h"
#include "platform/ProgramFolder.h"
#include "platform/StringList.h"
#include "texts/UserTexts.h"

namespace wt {

// With an empty name, error messages get no name prefix.
TzDataset::TzDataset() : TzDataset(std::string()) {}

// Until SetProgramFolder is called, plain file names resolve against the executable's folder.
TzDataset::TzDataset(std::string name) : name_(std::move(name)), programFolder_(ExecutableFolder()) {}

TzDataset::~TzDataset() {
    try {
        // Close rethrows a failure to close the file, but only after the temporal file has been
        // removed and AfterClose has fired.
        Close();
    } catch (...) {
        // Destruction cannot report; the records were written when they were posted.
    }
}

void TzDataset::SetFileName(std::string name) { fileName_ = std::move(name); }

void TzDataset::SetProgramFolder(std::string folder) { programFolder_ = WithTrailingSlash(folder); }

std::string TzDataset::ResolvedFileName() const {
    // A name containing '/' is used as it stands, so generated temporary names, which carry their
    // folder, bypass the program folder. "data.db" becomes the program folder joined with
    // "data.db".
    if (fileName_.find('/') != std::string::npos) return fileName_;
    return JoinPath(programFolder_, fileName_);
}

void TzDataset::DatabaseError(const std::string& text) const {
    // Messages are prefixed with the data set's name, e.g. "zDataset1: " followed by the text.
    throw EDatabaseError(name_.empty() ? text : name_ + ": " + text);
}

void TzDataset::CheckActive() const {
    if (!Active()) DatabaseError(texts::kDataSetClosed);
}

void TzDataset::CheckWritable() const {
    // Read-only failures raise EzDatasetError naming the file, not the name-prefixed
    // EDatabaseError.
    if (readOnly_) throw EzDatasetError(texts::ReadOnlyDataset(fileName_));
}

// ---------------------------------------------------------------- fields

DatasetField& TzDataset::AddField(std::string fieldName, FieldType type, std::int32_t size) {
    // Fields can only be declared while the data set is closed. Each lives in its own unique_ptr,
    // so the returned reference stays valid as more fields are added.
    if (Active()) DatabaseError(texts::kDataSetOpen);
    declared_.push_back(std::make_unique<DatasetField>(*this, std::move(fieldName), type, size));
    return *declared_.back();
}

DatasetField* TzDataset::FindField(std::string_view name) {
    // While open, only bound fields are searched, which are the created ones when none were
    // declared; while closed, the declared ones are searched. Names compare ignoring case, and the
    // first match wins.
    const auto& list = Active() ? fields_ : std::vector<DatasetField*>();
    for (DatasetField* f : list)
        if (EqualsIgnoreCase(f->FieldName(), name)) return f;
    if (!Active())
        for (auto& f : declared_)
            if (EqualsIgnoreCase(f->FieldName(), name)) return f.get();
    return nullptr;
}

DatasetField& TzDataset::FieldByName(std::string_view name) {
    DatasetField* field = FindField(name);
    // Unlike FindField, a missing name throws.
    if (field == nullptr) DatabaseError(texts::FieldNotFound(name));
    return *field;
}

void TzDataset::BindFields() {
    // With no declared fields, one field object is made per file descriptor in file order and
    // owned by created_. Otherwise each declared field is matched to a descriptor by name ignoring
    // case and must have the same type code; a missing name or a type mismatch throws, and Open
    // then unbinds everything. Bound indexes follow declaration order, and file fields that are
    // not declared get no field object.
    const auto& descriptors = file_.Layout().Fields;
    if (declared_.empty()) {
        for (std::size_t i = 0; i < descriptors.size(); ++i) {
            const auto& d = descriptors[i];
            created_.push_back(std::make_unique<DatasetField>(*this, d.Name, static_cast<FieldType>(d.TypeCode), d.Size));
            created_.back()->Bind(static_cast<std::int32_t>(i), d.Offset, d.Width);
            fields_.push_back(created_.back().get());
        }
        return;
    }
    for (auto& field : declared_) {
        const FieldDescriptor* found = nullptr;
        for (const auto& d : descriptors)
            if (EqualsIgnoreCase(d.Name, field->FieldName())) { found = &d; break; }
        if (found == nullptr) DatabaseError(texts::FieldNotFound(field->FieldName()));
        if (found->TypeCode != static_cast<std::uint8_t>(field->DataType()))
            DatabaseError(texts::FieldTypeMismatch(field->FieldName(), FieldTypeName(field->DataType()),
                                                   FieldTypeName(static_cast<FieldType>(found->TypeCode))));
        field->Bind(static_cast<std::int32_t>(fields_.size()), found->Offset, found->Width);
        fields_.push_back(field.get());
    }
}

void TzDataset::UnbindFields() {
    // Declared fields survive a close, only unbound, while created ones are destroyed, so pointers
    // to created fields are dead after Close.
    for (auto& field : declared_) field->Unbind();
    fields_.clear();
    created_.clear();
}

// Splits on ';', trims spaces and skips empty entries, so "ID; Genre;" gives [ID, Genre] and ""
// gives an empty list. Looping while start <= size also examines the piece after the last ';'.
std::vector<DatasetField*> TzDataset::ParseFieldList(std::string_view text, bool forIndex) {
    std::vector<DatasetField*> list;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view name = text.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) {
            DatasetField* field = FindField(name);
            if (field == nullptr) {
                // An unknown name in an index list raises EzDatasetError; in any other list it
                // raises the name-prefixed EDatabaseError.
                if (forIndex) throw EzDatasetError(texts::IndexFieldName(name));
                DatabaseError(texts::FieldNotFound(name));
            }
            list.push_back(field);
        }
        start = end + 1;
    }
    return list;
}

// ---------------------------------------------------------------- open and close

void TzDataset::GenerateTemporaryName() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string folder = WithTrailingSlash(fs::temp_directory_path(ec).string());
    // If the system temp folder cannot be found, "/tmp/" is used.
    if (ec) folder = "/tmp/";
    FileSystem& files = file_.Files();
    std::unique_ptr<OpenFile> placeholder;
    std::string created;
    // CreateUnique makes a real file so the name is reserved; it is closed and removed right away
    // because only the name is kept.
    const FileResult made = files.CreateUnique(folder + "Tmp", &placeholder, &created);
    if (!made.ok()) throw EzDatasetError(texts::FileFailure(texts::kCannotCreateFile, folder + "TmpXXXXXX", made.Reason()));
    placeholder.reset();
    (void)files.Remove(created);  // the unique name is what was wanted; the data file gets an extension
    fileName_ = created;
    // The extension gets a '.' unless it has one, so "dat" and ".dat" both append ".dat", and an
    // empty extension appends ".tmp".
    if (tempFileExt_.empty() || tempFileExt_.front() != '.') fileName_ += '.';
    fileName_ += tempFileExt_.empty() ? "tmp" : tempFileExt_;
}

void TzDataset::Open() {
    // Opening an open data set does nothing.
    if (Active()) return;
    Fire(BeforeOpen);
    // A temporal data set without a file name gets a fresh one in the temp folder.
    if (temporal_ && fileName_.empty()) GenerateTemporaryName();
    if (fileName_.empty()) throw EzDatasetError(texts::kFileNameNotSet);
    const std::string path = ResolvedFileName();
    FileInfo existing;
    // A missing file is created from FieldDefs when it is set, otherwise from the declared fields
    // with precision 0.
    if (!file_.Files().Info(path, &existing).ok()) {
        std::vector<FieldDef> defs = FieldDefs;
        if (defs.empty())
            for (auto& f : declared_) defs.push_back({f->FieldName(), f->DataType(), f->Size(), 0});
        CreateDataSetFile(path, defs, file_.Files());
    }
    file_.Open(path, readOnly_);
    try {
        BindFields();
        // The state becomes browse before the index and filter texts, which name fields, are
        // parsed.
        state_ = DataSetState::dsBrowse;
        openedPath_ = path;
        try {
            indexFields_ = ParseFieldList(indexFieldsText_, true);
        } catch (const std::exception&) {
            // A list naming unknown fields is dropped: the data set opens unordered.
            indexFieldsText_.clear();
            indexFields_.clear();
        }
        // Unlike a bad index list, a filter that fails to parse aborts the open.
        ParseFilter();
    } catch (...) {
        // Any failure undoes the open completely, resetting state, bindings, index list and file
        // handle, and then rethrows.
        state_ = DataSetState::dsInactive;
        UnbindFields();
        indexFields_.clear();
        file_.Close();
        throw;
    }
    // -1 marks the filtered count as unknown, so RecordCount recounts on demand.
    filteredCount_ = -1;
    NoteChange(false, -1);
    // The cursor goes to the first visible record before AfterOpen fires.
    First();
    Fire(AfterOpen);
}

void TzDataset::Close() {
    if (!Active()) return;
    Fire(BeforeClose);
    // An edit or insert in progress is discarded without posting, and Close Cancel events do not
    // fire.
    state_ = DataSetState::dsBrowse;  // pending changes are dropped
    pending_.clear();
    modified_ = false;
    bookmarks_.clear();
    indexFields_.clear();
    filter_.reset();
    UnbindFields();
    state_ = DataSetState::dsInactive;
    hasCurrent_ = false;
    eof_ = bof_ = true;
    // A failure while closing the file is held, so removal of the temporal file and AfterClose
    // still happen before it is rethrown.
    std::exception_ptr failure;
    try {
        file_.Close();
    } catch (...) {
        failure = std::current_exception();
    }
    // A temporal data set's file goes with it; one already gone is no failure of the close.
    if (temporal_) (void)file_.Files().Remove(openedPath_);
    Fire(AfterClose);
    if (failure) std::rethrow_exception(failure);
}

// ---------------------------------------------------------------- cursor

const unsigned char* TzDataset::StoredRecord(std::int32_t index) const {
    // Reads stored records by index regardless of filter and cursor, giving nullptr when closed or
    // out of range.
    if (!Active() || index < 0 || index >= file_.RecordCount()) return nullptr;
    return file_.Record(index);
}

const unsigned char* TzDataset::ActiveBuffer() const {
    // Field reads go through this buffer: the pending copy while editing or inserting, the record
    // under test while filtering, and otherwise the current stored record, or nullptr when there
    // is none.
    switch (state_) {
        case DataSetState::dsEdit:
        case DataSetState::dsInsert: return pending_.data();
        case DataSetState::dsFilter: return candidate_;
        case DataSetState::dsBrowse: return hasCurrent_ ? StoredRecord(index_) : nullptr;
        default: return nullptr;
    }
}

unsigned char* TzDataset::PendingBuffer() {
    // Field writes are only allowed while a record is being edited or inserted.
    if (state_ != DataSetState::dsEdit && state_ != DataSetState::dsInsert) DatabaseError(texts::kNotEditing);
    return pending_.data();
}

bool TzDataset::RecordVisible(std::int32_t index) {
    if (!filtered_) return true;
    if (!OnFilterRecord && !filter_) return true;
    // While the filter runs, the state is dsFilter and candidate_ points at the tested record, so
    // field reads in the handler and the expression see that record instead of the current one.
    // Both are restored on return and when either throws. The handler is asked first, and the
    // expression only sees records the handler accepted.
    const DataSetState saved = state_;
    const unsigned char* savedCandidate = candidate_;
    state_ = DataSetState::dsFilter;
    candidate_ = file_.Record(index);
    bool accept = true;
    try {
        if (OnFilterRecord) OnFilterRecord(*this, accept);
        if (accept && filter_) accept = filter_->Evaluate(*this);
    } catch (...) {
        state_ = saved;
        candidate_ = savedCandidate;
        throw;
    }
    state_ = saved;
    candidate_ = savedCandidate;
    return accept;
}

std::int32_t TzDataset::NextVisible(std::int32_t from) {
    // A negative start is clamped to 0, and -1 means no visible record remains.
    for (std::int32_t i = std::max(from, 0); i < file_.RecordCount(); ++i)
        if (RecordVisible(i)) return i;
    return -1;
}

std::int32_t TzDataset::PriorVisible(std::int32_t from) {
    // A start past the end is clamped to the last record.
    for (std::int32_t i = std::min(from, file_.RecordCount() - 1); i >= 0; --i)
        if (RecordVisible(i)) return i;
    return -1;
}

void TzDataset::SetCurrent(std::int32_t index) {
    index_ = index;
    hasCurrent_ = true;
    eof_ = bof_ = false;
}

void TzDataset::SetNoCurrent() {
    hasCurrent_ = false;
    index_ = -1;
    eof_ = bof_ = true;
}

void TzDataset::CheckBrowseMode() {
    // Every move first ends an edit or insert: a modified record is posted and an unmodified one
    // is cancelled.
    CheckActive();
    if (state_ == DataSetState::dsEdit || state_ == DataSetState::dsInsert) {
        if (modified_) Post();
        else Cancel();
    }
}

void TzDataset::First() {
    CheckBrowseMode();
    Fire(BeforeScroll);
    // The first visible record becomes current with bof_ set; with none visible, both bof_ and
    // eof_ are set.
    std::int32_t i = NextVisible(0);
    if (i < 0) {
        SetNoCurrent();
    } else {
        SetCurrent(i);
        bof_ = true;
    }
    Fire(AfterScroll);
}

void TzDataset::Last() {
    CheckBrowseMode();
    Fire(BeforeScroll);
    // Mirrors First: the last visible record becomes current with eof_ set.
    std::int32_t i = PriorVisible(file_.RecordCount() - 1);
    if (i < 0) {
        SetNoCurrent();
    } else {
        SetCurrent(i);
        eof_ = true;
    }
    Fire(AfterScroll);
}

void TzDataset::Next() {
    CheckBrowseMode();
    // At end of data, Next does nothing and fires no scroll events, which is how First/!Eof/Next
    // loops end.
    if (eof_) return;
    Fire(BeforeScroll);
    bof_ = false;
    std::int32_t i = hasCurrent_ ? NextVisible(index_ + 1) : -1;
    if (i < 0) eof_ = true;  // the last record stays current
    else SetCurrent(i);
    Fire(AfterScroll);
}

void TzDataset::Prior() {
    CheckBrowseMode();
    if (bof_) return;
    Fire(BeforeScroll);
    eof_ = false;
    // With no current record there is nowhere to go, so bof_ is set.
    std::int32_t i = hasCurrent_ ? PriorVisible(index_ - 1) : -1;
    if (i < 0) bof_ = true;
    else SetCurrent(i);
    Fire(AfterScroll);
}

bool TzDataset::IsEmpty() const {
    // A record being inserted counts, so a data set with no stored records is not empty during an
    // insert.
    return state_ != DataSetState::dsInsert && !hasCurrent_;
}

std::int32_t TzDataset::RecordCount() {
    CheckActive();
    // Without a filter this is the stored count. With one, visible records are counted once and
    // cached until a post, an open or a filter change resets filteredCount_ to -1; Delete lowers a
    // known count by one.
    if (!filtered_) return file_.RecordCount();
    if (filteredCount_ < 0) {
        std::int32_t count = 0;
        for (std::int32_t i = 0; i < file_.RecordCount(); ++i)
            if (RecordVisible(i)) ++count;
        filteredCount_ = count;
    }
    return filteredCount_;
}

std::int32_t TzDataset::RecNo() const {
    // The number is the 1-based stored position, not the position among visible records. It is 1
    // when records exist but none is current, and 0 when closed or empty.
    if (!Active() || file_.RecordCount() == 0) return 0;
    return hasCurrent_ ? index_ + 1 : 1;
}

void TzDataset::SetRecNo(std::int32_t recNo) {
    // Errors while moving are swallowed: an impossible position simply leaves the cursor.
    try {
        // recNo is a 1-based stored position, and a hidden record is refused before any pending
        // edit is ended.
        if (!Active() || IsEmpty() || recNo < 1 || recNo > file_.RecordCount()) return;
        if (!RecordVisible(recNo - 1)) return;
        CheckBrowseMode();
        Fire(BeforeScroll);
        SetCurrent(recNo - 1);
        Fire(AfterScroll);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- changes

void TzDataset::RunWithErrorEvent(const DataSetErrorEvent& event, const std::function<void()>& operation) {
    // Runs the operation again each time the handler picks neither daFail nor daAbort. Without a
    // handler, or with daFail (the value the handler starts with), the error is rethrown, and
    // daAbort ends silently. Only a std::exception is offered to the handler.
    for (;;) {
        try {
            operation();
            return;
        } catch (const std::exception& error) {
            if (!event) throw;
            DataAction action = DataAction::daFail;
            event(*this, error, action);
            if (action == DataAction::daFail) throw;
            if (action == DataAction::daAbort) return;
        }
    }
}

void TzDataset::BeginInsert(bool beforeCurrent) {
    CheckBrowseMode();
    CheckWritable();
    Fire(BeforeInsert);
    // The new record starts as all zero bytes, one record long.
    pending_.assign(static_cast<std::size_t>(file_.RecordSize()), 0);
    // insertPosition_ is 1-based, with 0 meaning the end. For example, inserting before the
    // current record at index 4 stores 5, and Post later moves the appended record to that
    // position.
    insertPosition_ = beforeCurrent && hasCurrent_ ? index_ + 1 : 0;
    modified_ = false;
    state_ = DataSetState::dsInsert;
    eof_ = bof_ = false;
    Fire(OnNewRecord);
    Fire(AfterInsert);
}

void TzDataset::Insert() { BeginInsert(true); }

void TzDataset::Append() { BeginInsert(false); }

void TzDataset::AddRecord() {
    // With an index, PlaceRecord decides the position on post; without one, the record is
    // appended.
    if (!indexFields_.empty()) Insert();
    else Append();
}

void TzDataset::Edit() {
    CheckActive();
    if (state_ == DataSetState::dsEdit || state_ == DataSetState::dsInsert) return;
    CheckWritable();
    // Editing with no current record starts an insert instead.
    if (!hasCurrent_) return Insert();  // editing an empty data set starts a new record
    RunWithErrorEvent(OnEditError, [this] {
        Fire(BeforeEdit);
        const unsigned char* record = file_.Record(index_);
        // The stored record is copied so unchanged fields keep their values, and editIndex_
        // records which record Post overwrites.
        pending_.assign(record, record + file_.RecordSize());
        editIndex_ = index_;
        modified_ = false;
        state_ = DataSetState::dsEdit;
        Fire(AfterEdit);
    });
}

void TzDataset::Post() {
    CheckActive();
    // Posting outside edit or insert is an error.
    if (state_ != DataSetState::dsEdit && state_ != DataSetState::dsInsert) DatabaseError(texts::kNotEditing);
    RunWithErrorEvent(OnPostError, [this] {
        Fire(BeforePost);
        CheckWritable();
        std::int32_t position = 0;
        const bool isNew = state_ == DataSetState::dsInsert;
        if (isNew) {
            // New records are always appended first, and position is then the 1-based place they
            // end up. With an index, it is the new count (the end), where PlaceRecord starts from;
            // without one, it is insertPosition_, where 0 leaves the record at the end. For
            // example, with 10 records and insertPosition_ 5, the record is appended as the 11th
            // and MoveRecord(11, 5) puts it fifth.
            position = indexFields_.empty() ? insertPosition_ : file_.RecordCount() + 1;
            file_.AppendRecord(pending_.data());
            index_ = file_.RecordCount() - 1;
        } else {
            file_.WriteRecord(editIndex_, pending_.data());
            index_ = editIndex_;
            // An edited record keeps its slot unless there is an index, where its changed key may
            // need a new place.
            position = indexFields_.empty() ? 0 : editIndex_ + 1;
        }
        state_ = DataSetState::dsBrowse;
        pending_.clear();
        modified_ = false;
        SetCurrent(index_);
        if (!indexFields_.empty()) PlaceRecord(position);
        else if (position > 0) MoveRecord(file_.RecordCount(), position);
        // A new or changed record may change what the filter shows, so the cached count is
        // dropped.
        filteredCount_ = -1;
        NoteChange(isNew, index_);
        Fire(AfterPost);
    });
}

void TzDataset::Cancel() {
    CheckActive();
    // Cancel outside edit or insert does nothing.
    if (state_ != DataSetState::dsEdit && state_ != DataSetState::dsInsert) return;
    Fire(BeforeCancel);
    state_ = DataSetState::dsBrowse;
    pending_.clear();
    modified_ = false;
    // After a cancelled insert, the record that was current before becomes current again with both
    // flags cleared.
    if (hasCurrent_) SetCurrent(index_);
    else SetNoCurrent();
    Fire(AfterCancel);
}

void TzDataset::Delete() {
    CheckActive();
    // Deleting during an insert just discards the new record.
    if (state_ == DataSetState::dsInsert) return Cancel();
    if (IsEmpty()) DatabaseError(texts::kDataSetEmpty);
    CheckBrowseMode();
    CheckWritable();
    RunWithErrorEvent(OnDeleteError, [this] {
        Fire(BeforeDelete);
        Fire(BeforeScroll);
        const std::int32_t deleted = index_;
        file_.DeleteRecord(deleted);
        DropBookmark(deleted);
        // Only a known count is lowered; -1 stays unknown.
        if (filteredCount_ > 0) --filteredCount_;
        NoteChange(false, -1);
        // After the removal the following record occupies the deleted index, so it is tried first;
        // for example, deleting index 3 of 5 makes the former index 4 current. Failing that, the
        // prior visible record becomes current, and failing that, none.
        std::int32_t next = NextVisible(deleted);
        if (next < 0) next = PriorVisible(deleted - 1);
        if (next < 0) SetNoCurrent();
        else SetCurrent(next);
        Fire(AfterDelete);
        Fire(AfterScroll);
    });
}

// ---------------------------------------------------------------- filter properties

void TzDataset::ParseFilter() {
    filter_.reset();
    // Empty filter text means no expression.
    if (!filterText_.empty()) filter_ = FilterExpression::Parse(filterText_, *this);
}

void TzDataset::SetFilter(std::string_view text) {
    // The text is ASCII-lowered and trimmed of whitespace, e.g. "  ID > 5\n" becomes "id > 5".
    std::string lowered = AsciiLower(text);
    std::size_t b = lowered.find_first_not_of(" \t\r\n");
    std::size_t e = lowered.find_last_not_of(" \t\r\n");
    lowered = b == std::string::npos ? std::string() : lowered.substr(b, e - b + 1);
    // While closed, the text is only stored and gets parsed at Open.
    if (!Active()) {
        filterText_ = lowered;
        return;
    }
    std::unique_ptr<FilterExpression> parsed;
    // The text is parsed before anything changes, so a parse error keeps the old text and
    // expression.
    if (!lowered.empty()) parsed = FilterExpression::Parse(lowered, *this);
    filterText_ = lowered;
    filter_ = std::move(parsed);
    filteredCount_ = -1;
    // The cursor returns to the first visible record only if filtering is on.
    if (filtered_) First();
    Fire(OnFilterChange);
}

void TzDataset::SetFiltered(bool value) {
    // Setting the same value does nothing. While closed only the flag changes; while open, the
    // count is reset and the cursor goes to the first visible record.
    if (filtered_ == value) return;
    filtered_ = value;
    if (!Active()) return;
    filteredCount_ = -1;
    First();
    Fire(OnFilterChange);
}

}  // namespace wt
