// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace wt {

// Implements file access over POSIX calls: PosixFile wraps one descriptor with positional reads
// and writes that retry on EINTR, and PosixFileSystem opens, creates, renames, lists and syncs
// paths, each call reporting through a FileResult built from errno. Its two process-wide instances
// differ only in whether Sync and SyncFolder reach the disk. The free helpers use only the
// FileSystem interface: WriteWholeFile writes a uniquely named sibling, syncs, closes and renames
// it over the target, and RemoveStaleCopies deletes such siblings once they are old. CopyWholeFile
// creates its target exclusively and removes it again on any failure.
FileResult FileResult::FromErrno() { return FileResult(errno != 0 ? errno : EIO); }

// Only a failure has reason text; a success gives "".
std::string FileResult::Reason() const { return ok() ? std::string() : std::strerror(error_); }

// A short read, with end of file before count bytes, becomes EIO, so any non-ok result means the
// bytes are not all there.
FileResult OpenFile::ReadExactly(std::int64_t offset, void* buffer, std::size_t count) {
    std::size_t got = 0;
    const FileResult read = ReadAt(offset, buffer, count, &got);
    if (!read.ok()) return read;
    return got == count ? FileResult() : FileResult::Error(EIO);
}

// The generic copy moves 64 KiB chunks to the same offsets in the target and never truncates it;
// it stops at the first failing read or write, or when a read returns nothing.
FileResult FileSystem::CopyContents(OpenFile& from, OpenFile& to) {
    char buffer[65536];
    for (std::int64_t offset = 0;;) {
        std::size_t got = 0;
        FileResult step = from.ReadAt(offset, buffer, sizeof buffer, &got);
        if (step.ok() && got > 0) step = to.WriteAt(offset, buffer, got);
        // got == 0 is end of file and returns the ok step; otherwise step holds the failing read
        // or write.
        if (!step.ok() || got == 0) return step;
        offset += static_cast<std::int64_t>(got);
    }
}

namespace {

// Whole seconds against the current wall clock; a modification time in the future gives a negative
// age.
std::int64_t AgeOf(const struct stat& st) {
    return static_cast<std::int64_t>(std::time(nullptr)) - static_cast<std::int64_t>(st.st_mtime);
}

void FillInfo(const struct stat& st, FileInfo* info) {
    info->size = st.st_size;
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    info->permissions = st.st_mode & 07777;
    info->regular = S_ISREG(st.st_mode);
    info->folder = S_ISDIR(st.st_mode);
    info->links = static_cast<std::uint32_t>(st.st_nlink);
    info->ageSeconds = AgeOf(st);
    // The device and inode pair names the file itself, whatever path reached it.
    info->identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

class PosixFile : public OpenFile {
public:
    // Owns fd and closes it in the destructor unless Close already did; sync decides whether Sync
    // calls fsync.
    PosixFile(int fd, bool sync) : fd_(fd), sync_(sync) {}
    ~PosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    int Descriptor() const { return fd_; }

    // Loops because pread may return fewer bytes than asked; it stops early only at end of file,
    // with an ok result and *got below count (asking 100 bytes 40 before the end gives 40).
    FileResult ReadAt(std::int64_t offset, void* buffer, std::size_t count, std::size_t* got) override {
        auto* p = static_cast<char*>(buffer);
        *got = 0;
        while (*got < count) {
            const ssize_t n = ::pread(fd_, p + *got, count - *got, static_cast<off_t>(offset + static_cast<std::int64_t>(*got)));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return FileResult::FromErrno();
            if (n == 0) break;
            *got += static_cast<std::size_t>(n);
        }
        return {};
    }
    // Writes all count bytes or fails; a write of zero bytes is reported as ENOSPC so the loop
    // cannot spin.
    FileResult WriteAt(std::int64_t offset, const void* bytes, std::size_t count) override {
        const auto* p = static_cast<const char*>(bytes);
        for (std::size_t done = 0; done < count;) {
            const ssize_t n = ::pwrite(fd_, p + done, count - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return FileResult::FromErrno();
            if (n == 0) return FileResult::Error(ENOSPC);
            done += static_cast<std::size_t>(n);
        }
        return {};
    }
    // Writes at the descriptor's current position; *written tells how much went out even when a
    // later write fails.
    FileResult Append(const void* bytes, std::size_t count, std::size_t* written) override {
        const auto* p = static_cast<const char*>(bytes);
        *written = 0;
        while (*written < count) {
            const ssize_t n = ::write(fd_, p + *written, count - *written);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return FileResult::FromErrno();
            if (n == 0) return FileResult::Error(ENOSPC);
            *written += static_cast<std::size_t>(n);
        }
        return {};
    }
    FileResult Truncate(std::int64_t size) override {
        if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return FileResult::FromErrno();
        // Appends go on at the new end, not past it (which would leave a hole).
        if (::lseek(fd_, 0, SEEK_CUR) > static_cast<off_t>(size) && ::lseek(fd_, static_cast<off_t>(size), SEEK_SET) < 0)
            return FileResult::FromErrno();
        return {};
    }
    FileResult Info(FileInfo* info) override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return FileResult::FromErrno();
        FillInfo(st, info);
        return {};
    }
    FileResult SetPermissions(unsigned permissions) override {
        return ::fchmod(fd_, permissions) == 0 ? FileResult() : FileResult::FromErrno();
    }
    // An instance made without sync reports success without flushing anything.
    FileResult Sync() override {
        if (!sync_) return {};
        return ::fsync(fd_) == 0 ? FileResult() : FileResult::FromErrno();
    }
    // fd_ is cleared before close, so neither a second Close nor the destructor closes that number
    // again, even when close fails.
    FileResult Close() override {
        if (fd_ < 0) return {};
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? FileResult() : FileResult::FromErrno();
    }

private:
    int fd_;
    bool sync_;
};

class PosixFileSystem : public FileSystem {
public:
    explicit PosixFileSystem(bool sync) : sync_(sync) {}

    FileResult Open(const std::string& path, OpenMode mode, std::unique_ptr<OpenFile>* file) override {
        // O_CLOEXEC keeps the descriptor from passing into programs started with exec.
        int flags = O_CLOEXEC;
        switch (mode) {
        case OpenMode::Read: flags |= O_RDONLY; break;
        case OpenMode::ReadWrite: flags |= O_RDWR; break;
        // Fails with EEXIST if anything, a symbolic link included, already has the name, so it
        // only ever makes a fresh file.
        case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
        // Empties an existing file or creates one; a new file gets 0644 less the umask.
        case OpenMode::Replace: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
        }
        const int fd = ::open(path.c_str(), flags, 0644);
        if (fd < 0) return FileResult::FromErrno();
        *file = std::make_unique<PosixFile>(fd, sync_);
        return {};
    }
    FileResult CreateUnique(const std::string& prefix, std::unique_ptr<OpenFile>* file, std::string* path) override {
        // mkostemp replaces the six X's with unique characters and creates the file exclusively
        // with mode 0600.
        std::string pattern = prefix + "XXXXXX";
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return FileResult::FromErrno();
        *file = std::make_unique<PosixFile>(fd, sync_);
        *path = std::move(pattern);
        return {};
    }
    FileResult Info(const std::string& path, FileInfo* info) override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return FileResult::FromErrno();
        FillInfo(st, info);
        return {};
    }
    // Unlike Info, this describes a symbolic link itself rather than its target.
    FileResult LinkInfo(const std::string& path, FileInfo* info) override {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return FileResult::FromErrno();
        FillInfo(st, info);
        return {};
    }
    FileResult RenameOver(const std::string& from, const std::string& to) override {
        // rename replaces an existing target in one step.
        return ::rename(from.c_str(), to.c_str()) == 0 ? FileResult() : FileResult::FromErrno();
    }
    FileResult RenameNew(const std::string& from, const std::string& to) override {
        // Fails with EEXIST rather than replace an existing target.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
        // EINVAL or ENOSYS mean the flag or the call is not supported; any other error, EEXIST
        // included, is final.
        if (errno != EINVAL && errno != ENOSYS) return FileResult::FromErrno();
        // A file system without the flag: a hard link claims the name just as exclusively.
        if (::link(from.c_str(), to.c_str()) != 0) return FileResult::FromErrno();
        // After the link both names exist; a failing unlink leaves the file under both.
        return ::unlink(from.c_str()) == 0 ? FileResult() : FileResult::FromErrno();
    }
    FileResult Remove(const std::string& path) override {
        return ::unlink(path.c_str()) == 0 ? FileResult() : FileResult::FromErrno();
    }
    FileResult List(const std::string& folder, std::vector<FolderEntry>* entries) override {
        // An empty folder means the current directory.
        DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!dir) return FileResult::FromErrno();
        entries->clear();
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat st {};
            // Measured relative to the open directory without following links; an entry that
            // vanished in between is listed with age 0.
            const bool known = ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
            entries->push_back({name, known ? AgeOf(st) : 0});
        }
        ::closedir(dir);
        return {};
    }
    FileResult CreateFolders(const std::string& folder, unsigned permissions) override {
        // An empty path counts as done.
        if (folder.empty()) return {};
        // Creates each prefix in turn, searching from 1 so a leading '/' makes no empty part:
        // "/a/b" tries "/a", then "/a/b".
        for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
            const std::string part = folder.substr(0, slash);
            // EEXIST is accepted, so existing folders pass, and the stat below makes sure the full
            // path really is a folder.
            if (!part.empty() && ::mkdir(part.c_str(), static_cast<mode_t>(permissions)) != 0 && errno != EEXIST)
                return FileResult::FromErrno();
            if (slash == std::string::npos) break;
        }
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0) return FileResult::FromErrno();
        return S_ISDIR(st.st_mode) ? FileResult() : FileResult::Error(ENOTDIR);
    }
    FileResult SyncFolder(const std::string& folder) override {
        if (!sync_) return {};
        // Fsyncing the folder writes out its entries, such as a name a rename has just put there.
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return FileResult::FromErrno();
        const bool ok = ::fsync(fd) == 0;
        FileResult result = ok ? FileResult() : FileResult::FromErrno();
        ::close(fd);
        return result;
    }
    FileResult CopyContents(OpenFile& from, OpenFile& to) override {
        // The kernel copies, sharing blocks where the file system can; the plain loop is the
        // fallback (and the way for files that are not ours).
        auto* source = dynamic_cast<PosixFile*>(&from);
        auto* target = dynamic_cast<PosixFile*>(&to);
        FileInfo info;
        // Falls back when either side is no PosixFile or the source size is unknown.
        if (!source || !target || !from.Info(&info).ok()) return FileSystem::CopyContents(from, to);
        // copy_file_range advances in and out itself and leaves both file positions alone; the
        // copy runs up to the size read above.
        off_t in = 0, out = 0;
        while (in < info.size) {
            const ssize_t n = ::copy_file_range(source->Descriptor(), &in, target->Descriptor(), &out,
                                                static_cast<std::size_t>(info.size - in), 0);
            if (n > 0) continue;
            if (n < 0 && errno == EINTR) continue;
            // A zero return (source shorter than its size) or an error restarts the generic copy
            // from offset 0, which writes over what the kernel copy already put there.
            return FileSystem::CopyContents(from, to);
        }
        return {};
    }

private:
    bool sync_;
};

}  // namespace

FileSystem& RealFileSystem() {
    // One instance per kind, made on first use; this one fsyncs.
    static PosixFileSystem files(true);
    return files;
}

FileSystem& UnsyncedFileSystem() {
    static PosixFileSystem files(false);
    return files;
}

// The part before the last '/': "a/b.txt" gives "a", "/b" gives "/", a bare name gives ".".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Exists(FileSystem& fs, const std::string& path) {
    FileInfo info;
    return fs.Info(path, &info).ok();
}

bool IsPlainFile(FileSystem& fs, const std::string& path) {
    FileInfo info;
    return fs.Info(path, &info).ok() && info.regular;
}

bool IsFolder(FileSystem& fs, const std::string& path) {
    FileInfo info;
    return fs.Info(path, &info).ok() && info.folder;
}

FileResult ReadWholeFile(FileSystem& fs, const std::string& path, std::string* bytes) {
    std::unique_ptr<OpenFile> file;
    FileResult result = fs.Open(path, OpenMode::Read, &file);
    FileInfo info;
    if (result.ok()) result = file->Info(&info);
    if (!result.ok()) return result;
    // Reads 64 KiB chunks until a read returns nothing; after a failure bytes holds what was read
    // so far.
    bytes->clear();
    char buffer[65536];
    for (std::int64_t offset = 0;;) {
        std::size_t got = 0;
        result = file->ReadAt(offset, buffer, sizeof buffer, &got);
        if (!result.ok() || got == 0) return result;
        bytes->append(buffer, got);
        offset += static_cast<std::int64_t>(got);
    }
}

FileResult CopyWholeFile(FileSystem& fs, const std::string& from, const std::string& to) {
    std::unique_ptr<OpenFile> source, target;
    FileResult result = fs.Open(from, OpenMode::Read, &source);
    // CreateNew never overwrites an existing target, so made records that this call created the
    // file.
    if (result.ok()) result = fs.Open(to, OpenMode::CreateNew, &target);
    const bool made = result.ok();
    FileInfo original;
    if (result.ok()) result = source->Info(&original);
    // The source's permission bits are set before any data lands in the new file.
    if (result.ok()) result = target->SetPermissions(original.permissions);
    if (result.ok()) result = fs.CopyContents(*source, *target);
    // Close's result counts, since close can report a write error.
    if (result.ok()) result = target->Close();
    if (!result.ok() && made) {
        // Closes the descriptor before the file is removed.
        target.reset();
        (void)fs.Remove(to);  // half a copy is no copy; the failure reported is the copy's
    }
    return result;
}

FileResult WriteWholeFile(FileSystem& fs, const std::string& path, std::string_view bytes) {
    std::unique_ptr<OpenFile> copy;
    std::string copyPath;
    // The copy sits beside path, so the final rename stays inside one folder: "a.json" gets a copy
    // named "a.json.new-" plus six characters.
    FileResult result = fs.CreateUnique(path + ".new-", &copy, &copyPath);
    if (!result.ok()) return result;
    // mkostemp made the copy 0600; the finished file is to be 0644.
    result = copy->SetPermissions(0644);
    if (result.ok()) result = copy->WriteAt(0, bytes.data(), bytes.size());
    // Syncing before the rename keeps the name from ever pointing at data not yet on the disk.
    if (result.ok()) result = copy->Sync();
    if (result.ok()) result = copy->Close();
    // Replaces path in one step, so a reader sees either the old or the new contents.
    if (result.ok()) result = fs.RenameOver(copyPath, path);
    if (!result.ok()) {
        copy.reset();
        (void)fs.Remove(copyPath);  // the failure to report is the write's; the copy is only litter
        return result;
    }
    (void)fs.SyncFolder(FolderOf(path));  // the file itself is on the disk; the rename is best effort
    return result;
}

// Removes only names of the form prefix plus exactly six characters that are older than a minute,
// so a copy that a WriteWholeFile is still writing stays.
void RemoveStaleCopies(FileSystem& fs, const std::string& path) {
    constexpr std::int64_t kStaleCopySeconds = 60;
    const std::string folder = FolderOf(path);
    // "data/a.json" gives "a.json.new-"; with no '/', rfind gives npos and npos + 1 wraps to 0, so
    // the whole path is the name.
    const std::string prefix = path.substr(path.rfind('/') + 1) + ".new-";
    std::vector<FolderEntry> entries;
    if (!fs.List(folder, &entries).ok()) return;
    for (const auto& entry : entries) {
        if (entry.name.size() != prefix.size() + 6 || entry.name.compare(0, prefix.size(), prefix) != 0) continue;
        if (entry.ageSeconds > kStaleCopySeconds) (void)fs.Remove(folder + "/" + entry.name);
    }
}

}  // namespace wt
