// SPDX-License-Identifier: GPL-3.0-or-later
#include "DamagedFilesOffer.h"

#include "UserDialogs.h"
#include "files/DamagedFiles.h"
#include "texts/UserTexts.h"

#include <ctime>
#include <exception>

namespace wt::app {

void OfferDamagedFileRepairs(const ProgramFolders& folders, ui::UserDialogs& dialogs) {
    for (const DamagedFile& file : FindDamagedFiles(folders, std::time(nullptr))) {
        // No: the program opens the file as it is and ends with the file's own refusal.
        if (!dialogs.AskYesNo(nullptr, ui::MessageKind::Warning, QString::fromStdString(file.question),
                              QString::fromUtf8(texts::kProgramName)))
            continue;
        try {
            file.Repair();
        } catch (const std::exception& error) {
            dialogs.ShowMessage(nullptr, ui::MessageKind::Error, QString::fromStdString(error.what()),
                                QString::fromUtf8(texts::kErrorCaption));
        }
    }
}

}  // namespace wt::app
