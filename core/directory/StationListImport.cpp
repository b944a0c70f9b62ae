// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/StationListImport.h"

#include <memory>

#include "platform/FileSystem.h"
#include "texts/UserTexts.h"

namespace wt {

// Type and size are checked before the file is opened, so directories and files over
// kMaxStationListBytes are refused unread. The whole file is then read with one ReadAt from offset
// 0.
std::string ReadStationListFile(const std::string& path) {
    FileInfo info;
    if (const FileResult found = RealFileSystem().Info(path, &info); !found.ok())
        throw DirectoryError(texts::CannotOpenList(path, found.Reason()));
    if (!info.regular) throw DirectoryError(texts::ListNotAFile(path));
    if (static_cast<std::uint64_t>(info.size) > kMaxStationListBytes) throw DirectoryError(texts::ListTooLarge(path));
    std::unique_ptr<OpenFile> file;
    if (const FileResult opened = RealFileSystem().Open(path, OpenMode::Read, &file); !opened.ok())
        throw DirectoryError(texts::CannotOpenList(path, opened.Reason()));
    std::string bytes(static_cast<std::size_t>(info.size), '\0');
    std::size_t got = 0;
    if (!file->ReadAt(0, bytes.data(), bytes.size(), &got).ok()) throw DirectoryError(texts::CannotReadList(path));
    // The file may have shrunk since Info, so only the bytes actually read are kept; growth after
    // Info is not read.
    bytes.resize(got);
    return bytes;
}

// Reading and parsing both happen before AddStationsToCatalogue, so a throw in either leaves the
// catalogue untouched. The path goes along for the extension fallback.
ImportSummary ImportStationListFile(StationCatalogue& catalogue, const std::string& path, const std::string& genre,
                                    const std::vector<std::string>& blackList) {
    const std::string bytes = ReadStationListFile(path);
    const std::vector<DirectoryStation> stations = ReadStationList(bytes, path);
    return AddStationsToCatalogue(catalogue, stations, genre, blackList);
}

}  // namespace wt
