// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportStationsFile.h"

#include <QFileInfo>

#include "UserDialogs.h"
#include "directory/StationListImport.h"
#include "texts/UserTexts.h"

namespace wt::ui {

// A JSON export gives an empty genre. Any other list is named by its file, for example
// "/lists/Jazz Radio.m3u" gives "Jazz Radio" and "news.local.pls" gives "news.local".
std::string ImportGenreFor(const QString& path, const std::string& content) {
    if (DetectStationListKind(content, path.toStdString()) == StationListKind::Json) return {};
    return QFileInfo(path).completeBaseName().trimmed().toStdString();
}

// Reads the file once and uses the same bytes both to parse the stations and to choose the genre.
// Any std::exception from reading, parsing or adding is shown as an error, and 0 is returned.
int ImportStationsFile(QWidget* parent, const QString& path, StationCatalogue& catalogue,
                       const std::vector<std::string>& blackList, UserDialogs& dialogs) {
    const QString caption = texts::kImportStationsTitle;
    try {
        const std::string bytes = ReadStationListFile(path.toStdString());
        const std::vector<DirectoryStation> stations = ReadStationList(bytes, path.toStdString());
        const ImportSummary summary = AddStationsToCatalogue(catalogue, stations, ImportGenreFor(path, bytes), blackList);
        // The program's message texts break lines with a carriage return.
        dialogs.ShowMessage(parent, MessageKind::Information,
                            QString::fromStdString(FormatImportSummary(summary)).replace('\n', '\r'), caption);
        return summary.added;
    } catch (const std::exception& e) {  // an unreadable list, or the catalogue refusing a write
        dialogs.ShowMessage(parent, MessageKind::Error, QString::fromStdString(e.what()), caption);
        return 0;
    }
}

}  // namespace wt::ui
