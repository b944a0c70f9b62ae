// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SetAside.h"

#include "texts/UserTexts.h"

#include <stdexcept>

namespace wt {

std::string SetAsideName(const std::string& path, std::time_t now, FileSystem& files) {
    std::tm local{};
    // localtime_r fills the caller's own struct, so the stamp is in local time.
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    FileInfo taken;
    // LinkInfo also finds dangling links, so they count as taken. Numbering starts at 2, giving
    // base, then base-2, base-3 and so on.
    for (int n = 2; files.LinkInfo(name, &taken).ok(); ++n) name = base + "-" + std::to_string(n);
    return name;
}

std::string MoveAside(const std::string& path, std::time_t now, FileSystem& files) {
    const std::string aside = SetAsideName(path, now, files);
    // The name was free when it was chosen just above.
    const FileResult moved = files.RenameOver(path, aside);
    if (!moved.ok()) throw std::runtime_error(texts::CannotRename(path, aside, moved.Reason()));
    return aside;
}

std::string CopyAside(const std::string& path, std::time_t now, FileSystem& files) {
    const std::string aside = SetAsideName(path, now, files);
    // CopyWholeFile needs aside to be absent, and on failure it leaves no partial copy.
    const FileResult copied = CopyWholeFile(files, path, aside);
    if (!copied.ok()) throw std::runtime_error(texts::CannotCopy(path, aside, copied.Reason()));
    return aside;
}

}  // namespace wt
