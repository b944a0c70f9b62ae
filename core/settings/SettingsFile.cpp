// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include "texts/UserTexts.h"

#include <cerrno>
#include <chrono>

namespace wt {

namespace {
// Throws EFileError whose text is built from the action, the path and the result's reason.
[[noreturn]] void Fail(const std::string& what, const std::string& path, const FileResult& result) {
    throw EFileError(texts::FileFailure(what, path, result.Reason()));
}
void Check(const FileResult& result, const std::string& what, const std::string& path) {
    if (!result.ok()) Fail(what, path, result);
}
constexpr const char* kCopyMark = ".new-";
}  // namespace

SettingsFile::~SettingsFile() { Close(); }

void SettingsFile::Create(const std::string& path, const void* bytes, std::size_t size) {
    std::unique_ptr<OpenFile> file;
    Check(files_.Open(path, OpenMode::CreateNew, &file), texts::kCannotCreateFile, path);
    Check(file->WriteAt(0, bytes, size), texts::kCannotWriteFile, path);
    Check(file->Close(), texts::kCannotWriteFile, path);
}

bool SettingsFile::Exists(const std::string& path) const { return wt::Exists(files_, path); }

void SettingsFile::Open(const std::string& path, bool readOnly) {
    // Closing first abandons any uncommitted change on the previous file. Stale copies are removed
    // only when the file is opened writable.
    Close();
    Check(files_.Open(path, readOnly ? OpenMode::Read : OpenMode::ReadWrite, &file_), texts::kCannotOpenFile, path);
    path_ = path;
    readOnly_ = readOnly;
    if (!readOnly) RemoveStaleCopies(files_, path_);
}

void SettingsFile::Close() {
    Abandon();
    file_.reset();
}

void SettingsFile::BeginChange() {
    if (Changing()) return;
    std::unique_ptr<OpenFile> copy;
    std::string copyPath;
    // Copy-on-write: the first write of a change makes a uniquely named copy beside the file and
    // gives it the original's permissions and contents.
    Check(files_.CreateUnique(path_ + kCopyMark, &copy, &copyPath), texts::kCannotCreateFile, path_ + kCopyMark + "XXXXXX");
    FileInfo info;
    FileResult result = file_->Info(&info);
    if (result.ok()) result = copy->SetPermissions(info.permissions);
    if (result.ok()) result = files_.CopyContents(*file_, *copy);
    if (!result.ok()) {
        copy.reset();
        (void)files_.Remove(copyPath);  // the copy is only litter; the failure reported is the copy's
        Fail(texts::kCannotWriteFile, copyPath, result);
    }
    // From here on, old_ holds the original and every write goes to the copy until Commit or
    // Abandon.
    old_ = std::move(file_);
    file_ = std::move(copy);
    copyPath_ = copyPath;
}

void SettingsFile::Commit() {
    if (!Changing()) {
        Check(file_->Sync(), texts::kCannotFlushFile, path_);
        return;
    }
    Check(file_->Sync(), texts::kCannotFlushFile, copyPath_);
    // If the rename throws, old_ and copyPath_ are kept, so Abandon can still restore the
    // original.
    Check(files_.RenameOver(copyPath_, path_), texts::kCannotReplaceFile, path_);
    old_.reset();
    copyPath_.clear();
    // The file itself is on the disk; the folder's flush (the rename's) is best effort.
    (void)files_.SyncFolder(FolderOf(path_));
}

void SettingsFile::Abandon() noexcept {
    if (!Changing()) return;
    // Restores the original handle. It is noexcept, so a failed removal is ignored.
    file_ = std::move(old_);
    (void)files_.Remove(copyPath_);  // dropping changes: a copy left behind is removed as stale later
    copyPath_.clear();
}

bool SettingsFile::FollowReplacement() {
    // During a change file_ is the copy, whose identity always differs from the named file's, so
    // the check is skipped. A failed Info also returns false.
    if (Changing() || !file_) return false;
    FileInfo open, named;
    if (!file_->Info(&open).ok() || !files_.Info(path_, &named).ok()) return false;
    // Only a file replaced at path_, for example by another program's commit, is reopened.
    if (open.identity == named.identity) return false;
    std::unique_ptr<OpenFile> replacement;
    Check(files_.Open(path_, readOnly_ ? OpenMode::Read : OpenMode::ReadWrite, &replacement), texts::kCannotOpenFile, path_);
    file_ = std::move(replacement);
    return true;
}

std::int64_t SettingsFile::Size() const {
    FileInfo info;
    Check(file_->Info(&info), texts::kCannotReadFile, path_);
    return info.size;
}

void SettingsFile::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
    std::size_t got = 0;
    Check(file_->ReadAt(offset, buffer, count, &got), texts::kCannotReadFile, path_);
    // A short read fails too, with its own message, because callers rely on getting count bytes.
    if (got != count) throw EFileError(texts::kStreamReadError);
}

void SettingsFile::WriteAt(std::int64_t offset, const void* buffer, std::size_t count) {
    // Each write first makes sure the copy exists, so the original stays untouched until Commit.
    BeginChange();
    Check(file_->WriteAt(offset, buffer, count), texts::kCannotWriteFile, path_);
}

void SettingsFile::Truncate(std::int64_t size) {
    BeginChange();
    Check(file_->Truncate(size), texts::kCannotResizeFile, path_);
}

}  // namespace wt
