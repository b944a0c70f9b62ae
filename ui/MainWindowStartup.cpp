// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up (the creation handler and the first activation), the output folder tree, and the
// close question with its releases.
#include "MainWindow.h"
#include "settings/SettingNames.h"

#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "texts/UserTexts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

#include <cstring>


namespace wt::ui {

namespace {

using texts::kChooseFolderLabel;
using texts::kChooseFolderTitle;
using texts::kOfferFindStations;
using texts::kQuitQuestion;
constexpr const char* kMusicFolder = "/Wavetrap Music/";
constexpr const char* kWishFolder = "Wish List";

QString Count(std::size_t n) { return QString::number(static_cast<qulonglong>(n)); }

}  // namespace

TForm1::~TForm1() {
    // A program told to end (a cancelled first folder choice, a failed start) never asked the
    // close question; release the same things in the same order, silently.
    if (!released_) {
        try {
            ReleaseAll(nullptr);
        } catch (...) {
        }
    }
}

bool TForm1::FormCreate() {
    try {
        ReloadAdvert();
        updates_->NeedWTUpdate();
        data_.OpenLists();
        TzIniData& settings = data_.Settings();
        if (settings.ReadString(setting::kDatabaseVersion, "").empty())
            settings.WriteString(setting::kDatabaseVersion, "1");
        data_.Catalogue().Open();
        CreateManager();
        data_.SetWorkingPath(settings.ReadString(setting::kWorkingPath, ""));
        ShowGenresButtons();
        for (const auto& wish : data_.WishList())
            if (hooks_.startWish) hooks_.startWish(wish);
        RestoreWatchedStations();
        Timer1->start();
    } catch (const std::exception& error) {
        // The later steps did not run and nothing may use what they would have made: the
        // message is shown and the program ends.
        dialogs_.ShowMessage(this, MessageKind::Error, QString::fromStdString(error.what()));
        RequestTerminate();
        return false;
    }
    return true;
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ShowAdvertIfSet();
    // The first activation runs once the window is on the screen, so its questions have an owner.
    if (!activated_) QTimer::singleShot(0, this, &TForm1::FormActivate);
}

void TForm1::FormActivate() {
    if (activated_ || terminating_) return;
    activated_ = true;
    updates_->FirstActivation();
    const bool firstStart = data_.Settings().ReadString(setting::kWorkingPath, "").empty();
    LoadGenres();
    if (terminating_) return;
    LoadFavorites();
    LoadStatistics();
    // A new user with no stations at all is shown where to find some.
    if (firstStart && data_.Catalogue().StationCount() == 0 && hooks_.findStations &&
        dialogs_.AskYesNo(this, MessageKind::Information, QString::fromUtf8(kOfferFindStations)))
        hooks_.findStations();
}

void TForm1::CreateFolders(bool onlyIfMissing) {
    TzIniData& settings = data_.Settings();
    const bool unset = settings.ReadString(setting::kWorkingPath, "").empty();
    if (!onlyIfMissing || unset) {
        // A new choice starts where the songs go now: the folder that holds "Wavetrap Music".
        QString current = unset ? QString() : QString::fromStdString(data_.WorkingPath());
        if (current.endsWith(QLatin1String(kMusicFolder))) current.chop(static_cast<int>(strlen(kMusicFolder)));
        auto picked = dialogs_.ChooseFolderFrom(this, QString::fromUtf8(kChooseFolderTitle),
                                                QString::fromUtf8(kChooseFolderLabel), current);
        if (picked) {
            data_.SetWorkingPath(picked->toStdString() + kMusicFolder);
            settings.WriteString(setting::kWorkingPath, data_.WorkingPath());
        } else if (unset) {
            RequestTerminate();
            return;
        }
    }
    // A folder that cannot be made shows when a rip cannot write its first song.
    FileSystem& files = RealFileSystem();
    (void)files.CreateFolders(data_.WorkingPath());
    for (const auto& genre : data_.GenreList()) (void)files.CreateFolders(data_.GenreFolder(genre));
    (void)files.CreateFolders(JoinPath(data_.WorkingPath(), kWishFolder));
}

void TForm1::RequestTerminate() {
    terminating_ = true;
    emit TerminateRequested();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (terminating_ || released_ || FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TForm1::FormCloseQuery() {
    if (!dialogs_.AskYesNo(this, MessageKind::Confirmation, QString::fromUtf8(kQuitQuestion)))
        return false;
    try {
        updates_->Disconnect();
    } catch (...) {
        // The check's connection may already be gone.
    }
    ReleaseAll(&dialogs_);
    return true;
}

void TForm1::ReleaseAll(UserDialogs* reporter) {
    released_ = true;
    Timer1->stop();
    Timer3->stop();
    auto step = [&](const char* failure, const std::function<void()>& release) {
        try {
            release();
        } catch (...) {
            if (reporter)
                reporter->ShowMessage(this, MessageKind::Error, QString::fromUtf8(failure),
                                      QString::fromUtf8(texts::kErrorCaption));
        }
    };
    step(texts::kStoreLayoutFailed, [&] { StoreLayout(); });
    step(texts::kFreeWishesFailed, [&] { data_.ReleaseNewWishes(); });
    step(texts::kFreeEngineFailed, [&] { ReleaseManager(); });
    StoreRippedCounts();  // the songs counted in the last second
    step(texts::kFreeDatabaseFailed, [&] { data_.Catalogue().Close(); });
    step(texts::kFreeGenresFailed, [&] { data_.ClearGenres(); });
    step(texts::kFreeBlackListFailed, [&] { data_.ReleaseBlackList(); });
}

// --- statistics ----------------------------------------------------------------------------

void TForm1::LoadStatistics() {
    lTotalRippedSongs->setText(QString::number(data_.Settings().ReadInteger(setting::kRippedSongs, 0)));
    lTotalRippedWishedSongs->setText(
        QString::number(data_.Settings().ReadInteger(setting::kRippedWishedSongs, 0)));
    ShowGenreCount();
    ShowWishCount();
    zDataset1AfterPost();
    ShowFavoriteCount();
}

void TForm1::zDataset1AfterPost() {
    lTotalRadioStations->setText(QString::number(data_.Catalogue().StationCount()));
}

void TForm1::ShowGenreCount() { lTotalGenres->setText(Count(data_.GenreList().size())); }

void TForm1::ShowGenreNodeCount() { lTotalGenres->setText(QString::number(GenresRoot()->childCount())); }

void TForm1::ShowWishCount() { lTotalWishes->setText(Count(data_.HasLists() ? data_.WishList().size() : 0)); }

void TForm1::ShowFavoriteCount() { lTotalFavorites->setText(Count(data_.ReadList(setting::kFavorites).size())); }

}  // namespace wt::ui
