// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"

#include <algorithm>

namespace wt::test {

namespace {

// The real file, with the writes and flushes the fault settings refuse.
class FaultyFile : public OpenFileWrapper {
public:
    // Each wrapped file draws from the file system's shared byte budget, so the FaultyFileSystem
    // must outlive the files it opened.
    FaultyFile(std::unique_ptr<OpenFile> file, FaultyFileSystem& disk) : OpenFileWrapper(std::move(file)), disk_(disk) {}

    // Passes on only the bytes the budget allows and then reports ENOSPC. With 3 bytes of room a
    // 10-byte write stores 3 bytes and fails, and the room becomes 0.
    FileResult WriteAt(std::int64_t offset, const void* bytes, std::size_t count) override {
        const std::size_t allowed = disk_.Allow(count);
        const FileResult wrote = OpenFileWrapper::WriteAt(offset, bytes, allowed);
        if (!wrote.ok()) return wrote;
        return allowed == count ? wrote : FileResult::Error(ENOSPC);
    }
    FileResult Append(const void* bytes, std::size_t count, std::size_t* written) override {
        const std::size_t allowed = disk_.Allow(count);
        const FileResult wrote = OpenFileWrapper::Append(bytes, allowed, written);
        if (!wrote.ok()) return wrote;
        return allowed == count ? wrote : FileResult::Error(ENOSPC);
    }
    // Needs and uses up one byte of room even when shrinking, so a full disk also refuses
    // truncation.
    FileResult Truncate(std::int64_t size) override {
        if (disk_.Allow(1) == 0) return FileResult::Error(ENOSPC);
        return OpenFileWrapper::Truncate(size);
    }
    // When syncs are set to fail, the real Sync is never called.
    FileResult Sync() override {
        if (disk_.SyncFails()) return FileResult::Error(EIO);
        return OpenFileWrapper::Sync();
    }

private:
    FaultyFileSystem& disk_;
};

}  // namespace

// A negative value means no limit; Heal sets -1.
void FaultyFileSystem::FillAfter(std::int64_t bytes) {
    std::lock_guard<std::mutex> guard(lock_);
    room_ = bytes;
}

void FaultyFileSystem::Vanish(const std::string& folder) {
    std::lock_guard<std::mutex> guard(lock_);
    // A trailing slash is added so "/a/b" matches "/a/b/x" but not "/a/bc"; an empty string turns
    // vanishing off.
    vanished_ = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

void FaultyFileSystem::FailSyncs() {
    std::lock_guard<std::mutex> guard(lock_);
    syncFails_ = true;
}

void FaultyFileSystem::Heal() {
    std::lock_guard<std::mutex> guard(lock_);
    room_ = -1;
    vanished_.clear();
    syncFails_ = false;
}

// Hands out at most the remaining room and deducts it. With room 5, Allow(3) gives 3 and leaves 2,
// then Allow(3) gives 2 and leaves 0.
std::size_t FaultyFileSystem::Allow(std::size_t count) {
    std::lock_guard<std::mutex> guard(lock_);
    if (room_ < 0) return count;
    const auto allowed = static_cast<std::size_t>(std::min<std::int64_t>(room_, static_cast<std::int64_t>(count)));
    room_ -= static_cast<std::int64_t>(allowed);
    return allowed;
}

bool FaultyFileSystem::SyncFails() const {
    std::lock_guard<std::mutex> guard(lock_);
    return syncFails_;
}

bool FaultyFileSystem::Gone(const std::string& path) const {
    std::lock_guard<std::mutex> guard(lock_);
    // A slash is appended to path so the vanished folder itself matches, as well as anything
    // inside it.
    return !vanished_.empty() && (path + "/").compare(0, vanished_.size(), vanished_) == 0;
}

// A vanished path fails before the real file system is touched; a successful open is wrapped so
// writes draw on the byte budget.
FileResult FaultyFileSystem::Open(const std::string& path, OpenMode mode, std::unique_ptr<OpenFile>* file) {
    if (Gone(path)) return FileResult::Error(ENOENT);
    std::unique_ptr<OpenFile> real;
    const FileResult opened = FileSystemWrapper::Open(path, mode, &real);
    if (opened.ok()) *file = std::make_unique<FaultyFile>(std::move(real), *this);
    return opened;
}

// The check uses the prefix, so unique names made inside a vanished folder fail too.
FileResult FaultyFileSystem::CreateUnique(const std::string& prefix, std::unique_ptr<OpenFile>* file, std::string* path) {
    if (Gone(prefix)) return FileResult::Error(ENOENT);
    std::unique_ptr<OpenFile> real;
    const FileResult made = FileSystemWrapper::CreateUnique(prefix, &real, path);
    if (made.ok()) *file = std::make_unique<FaultyFile>(std::move(real), *this);
    return made;
}

FileResult FaultyFileSystem::RenameOver(const std::string& from, const std::string& to) {
    // The rename fails if either side lies under the vanished folder.
    if (Gone(from) || Gone(to)) return FileResult::Error(ENOENT);
    return FileSystemWrapper::RenameOver(from, to);
}

FileResult FaultyFileSystem::CreateFolders(const std::string& folder, unsigned permissions) {
    if (Gone(folder)) return FileResult::Error(ENOENT);
    return FileSystemWrapper::CreateFolders(folder, permissions);
}

}  // namespace wt::test
