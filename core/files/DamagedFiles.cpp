// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/DamagedFiles.h"

#include "catalogue/CatalogueRepair.h"
#include "platform/FileSystem.h"
#include "platform/SetAside.h"
#include "settings/zIniData.h"
#include "texts/UserTexts.h"

namespace wt {

namespace {

// The settings file's own refusal, or empty when it opens (or is missing: a new one is made).
std::string SettingsRefusal(const std::string& path) {
    FileInfo info;
    // Any failure of Info, not only a missing file, yields an empty refusal, so only a file that
    // can be described is opened as a test.
    if (!RealFileSystem().Info(path, &info).ok()) return {};
    try {
        // The store is built only to see whether its constructor throws; it is destroyed at the
        // end of the try block.
        TzIniData store(path, true);
    } catch (const EzIniDataError& refusal) {
        // The more specific catch comes first, so the store's own refusal becomes the reason shown
        // in the question.
        return refusal.what();
    } catch (const std::exception&) {
        return {};  // cannot be read at all: not damage, the program reports it as it opens
    }
    return {};
}

}  // namespace

std::vector<DamagedFile> FindDamagedFiles(const ProgramFolders& folders, std::time_t now) {
    std::vector<DamagedFile> found;

    const std::string settings = folders.config + "cfg.dat";
    const std::string settingsRefusal = SettingsRefusal(settings);
    if (!settingsRefusal.empty()) {
        // Repair captures path and now by value, so it stays valid after this function returns;
        // the same now names the set-aside file in the question and in the move, so the name the
        // user is told matches.
        found.push_back({settings,
                         texts::DamagedSettingsQuestion(settings, settingsRefusal, SetAsideName(settings, now)),
                         [settings, now] { MoveAside(settings, now); }});
    }

    const std::string catalogue = folders.data + "data.db";
    const DataSetDamage damage = InspectDataSetFile(catalogue);
    // A torn tail keeps the file: the whole copy is set aside before the stray bytes are cut, so a
    // failing cut still leaves the untouched copy beside it.
    if (damage.kind == DataSetDamage::Kind::TornTail) {
        found.push_back({catalogue,
                         texts::TornCatalogueQuestion(catalogue, damage.strayBytes, damage.wholeRecords,
                                                      SetAsideName(catalogue, now)),
                         [catalogue, now] {
                             CopyAside(catalogue, now);
                             CutTornTail(catalogue);
                         }});
    } else if (damage.kind == DataSetDamage::Kind::Refused) {
        found.push_back({catalogue,
                         texts::DamagedCatalogueQuestion(catalogue, damage.reason, SetAsideName(catalogue, now)),
                         [catalogue, now] { MoveAside(catalogue, now); }});
    }
    // Empty when neither file needs repair; the settings entry, when present, comes before the
    // catalogue's.
    return found;
}

}  // namespace wt
