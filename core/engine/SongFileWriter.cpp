// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SongFileWriter.h"

#include "platform/FileNames.h"

namespace wt {

namespace {
// How many numbered variants are tried before giving up on a title.
constexpr int kMaxVariants = 1000;
}  // namespace

// With n = 3 and extension ".mp3" the suffix is " (3).mp3"; with n of 1 or less it is the bare
// extension, and either way it is handed to SanitizeFileName as its second argument together with
// the title.
std::string SongFileName(const std::string& title, const std::string& extension, int n) {
    std::string suffix = n > 1 ? " (" + std::to_string(n) + ")" + extension : extension;
    std::string name = SanitizeFileName(title, suffix);
    if (!name.empty() && name.front() == '.') name.front() = '_';
    return name;
}

bool SongFileWriter::Open(const std::string& folder, const std::string& title, const std::string& extension) {
    // Close flushes and drops any file held before, and error_ is reset afterwards so a failure
    // left from the previous song does not block the new one.
    Close();
    error_ = 0;
    FileResult opened;
    bool folderMade = false;
    // The plain name is tried first, then " (2)", " (3)" and so on up to kMaxVariants; CreateNew
    // failing with EEXIST moves on to the next number, while any other error ends the search.
    for (int n = 1; n <= kMaxVariants; ++n) {
        std::string path = JoinPath(folder, SongFileName(title, extension, n));
        opened = files_.Open(path, OpenMode::CreateNew, &file_);
        // folderMade allows one attempt to make the folder per Open, so a folder that cannot be
        // made costs one extra open, not one per variant.
        if (opened.error() == ENOENT && !folderMade) {
            // The folder is made when it is missing (it may have been deleted during the
            // rip); one that cannot be made shows as the open's failure.
            folderMade = true;
            (void)files_.CreateFolders(folder);
            opened = files_.Open(path, OpenMode::CreateNew, &file_);
        }
        if (opened.ok()) {
            // path_, written_ and buffer_ change only on success, so a failed Open leaves no stale
            // path pointing at another file.
            path_ = std::move(path);
            written_ = 0;
            buffer_.clear();
            return true;
        }
        if (opened.error() != EEXIST) break;
    }
    // opened holds the last attempt: EEXIST after every variant was taken, or the error that ended
    // the loop.
    error_ = opened.error();
    return false;
}

// Once error_ is set nothing more is buffered until Open clears it; for example, with kBufferBytes
// 16384, eight 2000-byte appends stay buffered (16000) and the ninth (18000) triggers Flush.
bool SongFileWriter::Append(const char* data, std::size_t size) {
    if (!file_ || error_ != 0) return false;
    buffer_.append(data, size);
    if (buffer_.size() >= kBufferBytes) return Flush();
    return true;
}

bool SongFileWriter::Flush() {
    if (!file_) return false;
    if (error_ != 0) return false;
    std::size_t done = 0;
    // A partial write still counts: the done bytes move from the front of buffer_ into written_,
    // so Bytes() keeps matching file plus buffer.
    const FileResult wrote = file_->Append(buffer_.data(), buffer_.size(), &done);
    if (!wrote.ok()) error_ = wrote.error();
    written_ += done;
    buffer_.erase(0, done);
    if (error_ != 0) {
        buffer_.clear();  // not written, not counted
        return false;
    }
    FileInfo info;
    // links == 0 means the path was unlinked while the file stayed open; ENOENT is recorded so
    // later Appends are refused. If Info itself fails, the check is skipped.
    if (file_->Info(&info).ok() && info.links == 0) {
        error_ = ENOENT;
        return false;
    }
    return true;
}

bool SongFileWriter::TakeTail(std::uint64_t from, std::string* tail) {
    tail->clear();
    if (!file_ || error_ != 0 || from > Bytes()) return false;
    // Example: written_ 1000, 200 buffered, from 1100 gives the last 100 buffered bytes as the
    // tail and keeps the first 100, without touching the disk.
    if (from >= written_) {  // all of it still in the buffer
        *tail = buffer_.substr(static_cast<std::size_t>(from - written_));
        buffer_.resize(static_cast<std::size_t>(from - written_));
        return true;
    }
    // Otherwise the disk part is read back and the file truncated before anything in the writer
    // changes; from 900 gives 100 disk bytes plus all 200 buffered, and written_ becomes 900.
    std::string onDisk(static_cast<std::size_t>(written_ - from), '\0');
    std::size_t got = 0;
    const FileResult read = file_->ReadAt(static_cast<std::int64_t>(from), onDisk.data(), onDisk.size(), &got);
    if (!read.ok() || got != onDisk.size()) return false;
    const FileResult cut = file_->Truncate(static_cast<std::int64_t>(from));
    if (!cut.ok()) return false;
    *tail = std::move(onDisk) + buffer_;
    buffer_.clear();
    written_ = from;
    return true;
}

bool SongFileWriter::MoveTo(const std::string& folder, const std::string& title, const std::string& extension) {
    // The buffer is flushed so the old file holds the whole song; moving file_ out keeps Open's
    // own Close from closing the old file.
    if (!file_ || (!buffer_.empty() && !Flush())) return false;
    std::unique_ptr<OpenFile> old = std::move(file_);
    const std::string oldPath = path_;
    const std::uint64_t written = written_;
    FileResult copied;
    if (Open(folder, title, extension)) {
        // Appended, not written at offsets: the song goes on at the end of what is copied.
        char chunk[65536];
        // Copies in 64 KiB chunks up to the old byte count; a read returning 0 bytes early becomes
        // EIO so the loop cannot spin.
        for (std::uint64_t at = 0; copied.ok() && at < written;) {
            std::size_t got = 0, put = 0;
            copied = old->ReadAt(static_cast<std::int64_t>(at), chunk, sizeof chunk, &got);
            if (copied.ok() && got == 0) copied = FileResult::Error(EIO);  // shorter than written
            if (copied.ok()) copied = file_->Append(chunk, got, &put);
            at += got;
        }
        // The old file is closed and removed only after every byte was copied.
        if (copied.ok()) {
            written_ = written;
            static_cast<void>(old->Close());
            static_cast<void>(files_.Remove(oldPath));
            return true;
        }
        // The copy that failed is not the song: the song stays where it was.
        const std::string failed = path_;
        file_.reset();
        static_cast<void>(files_.Remove(failed));
    }
    // When Open failed, copied is still ok and Open's error_ is reported; otherwise the copy's
    // error. The old file, path and count are restored so the song continues there.
    const int error = copied.ok() ? error_ : copied.error();
    file_ = std::move(old);
    path_ = oldPath;
    written_ = written;
    error_ = error;
    return false;
}

void SongFileWriter::Discard() {
    if (!file_) return;
    buffer_.clear();
    static_cast<void>(file_->Close());
    file_.reset();
    static_cast<void>(files_.Remove(path_));
}

bool SongFileWriter::Close() {
    // With no open file the result only reports whether a failure is already recorded; a close
    // error is kept only when none was, so Error() shows the first failure.
    if (!file_) return error_ == 0;
    bool ok = buffer_.empty() || Flush();
    const FileResult closed = file_->Close();
    if (!closed.ok() && error_ == 0) error_ = closed.error();
    file_.reset();
    buffer_.clear();
    return ok && error_ == 0;
}

}  // namespace wt
