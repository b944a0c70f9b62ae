// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

#include "InstanceChannel.h"

#include "ui/browse/BrowseCommands.h"
#include "ui/directory/FindStationsDialog.h"
#include "ui/directory/ImportStationsFile.h"
#include "MainWindow.h"
#include "QtDispatcher.h"
#include "ui/mpris/MprisService.h"
#include "ui/notifications/DesktopNotifications.h"
#include "ui/schedule/ScheduleWiring.h"
#include "UserDialogs.h"
#include "ui/wishes/WishWiring.h"

#include "net/HttpClient.h"
#include "texts/UserTexts.h"
#include "update/UpdateServer.h"
#include "ui/update/UpdateWiring.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QTimer>

namespace wt::app {

// Delegates to the folder-set constructor with every folder placed inside programFolder through
// ProgramFolders::AllIn.
Program::Program(ui::UserDialogs& dialogs, const std::string& programFolder,
                 std::function<void(const QUrl&)> opener)
    : Program(dialogs, ProgramFolders::AllIn(programFolder), std::move(opener)) {}

Program::Program(ui::UserDialogs& dialogs, const ProgramFolders& folders,
                 std::function<void(const QUrl&)> opener) {
    // The window is built first because every later part is wired from its Parts().
    window_ = std::make_unique<ui::TForm1>(dialogs, folders);
    // The window's own opener says so when the desktop cannot open a page or a folder.
    if (opener)
        window_->SetOpener(opener);
    else
        opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // The catalogue update has an HTTP client of its own: shutdown stops every request on it.
    updateHttp_ = std::make_unique<net::HttpClient>();
    ui::TForm1& window = *window_;
    const ui::WindowParts parts = window.Parts();
    ui::ProgramData& data = parts.data;
    // The window is passed as the controller's owner; the blacklist is reached through a callback
    // returning a reference, and the last callback reloads the browse view's genres.
    updates_ = std::make_unique<UpdateController>(
        window_.get(), data.Settings(), data.Catalogue(), *updateHttp_, folders.cache,
        [&data]() -> std::vector<std::string>& { return data.BlackList(); },
        [&browse = parts.browse] { browse.LoadGenres(); });
    WireUpdateCommands(parts, *updates_, opener);
    window.SetUpdateChecks(std::make_unique<ControllerUpdateChecks>(*updates_));
    // Worker threads hand their notifications to the GUI thread through this dispatcher.
    dispatcher_ = std::make_unique<ui::QtDispatcher>();
    // Failures in work handed to the GUI thread are reported through the window's own reporter.
    dispatcher_->SetErrorReporter(parts.reportError);
    wishes_ = std::make_unique<ui::WishWiring>(parts, *dispatcher_);
    browseCommands_ = std::make_unique<ui::BrowseCommands>(parts);
    browseCommands_->Install();
    directoryHttp_ = std::make_unique<net::HttpClient>();
    ui::CommandHooks& hooks = parts.hooks;
    // Captures this to reach directoryHttp_; genres are reloaded only when the dialog returns
    // true.
    hooks.findStations = [parts, this] {
        if (ui::RunFindStationsDialog(parts.window, parts.data.Catalogue(), parts.data.BlackList(),
                                      parts.data.Settings(), *directoryHttp_))
            parts.browse.LoadGenres();
    };
    // Genres are reloaded only when the import reports more than zero stations, so a failed or
    // empty import leaves the view alone.
    hooks.importStations = [parts](const QString& path) {
        if (ui::ImportStationsFile(parts.window, path, parts.data.Catalogue(), parts.data.BlackList(),
                                   parts.dialogs) > 0)
            parts.browse.LoadGenres();
    };
    // With no update server set, the update command offers the open directory instead.
    hooks.updateRadioStations = [parts, update = hooks.updateRadioStations] {
        // The earlier hook, captured as update, still runs when a server is set, and also when
        // there is no findStations hook to offer instead; only with neither does the user get the
        // question.
        if (HasUpdateServer(parts.data.Settings()) || !parts.hooks.findStations) {
            if (update) update();
            return;
        }
        if (parts.dialogs.AskYesNo(parts.window, ui::MessageKind::Information,
                                   QString::fromUtf8(texts::kNoUpdateServerOfferDirectory)))
            parts.hooks.findStations();
    };
    schedules_ = std::make_unique<ui::ScheduleWiring>(parts);
    // Runs only after every hook above and the schedule wiring have been assigned.
    parts.applyHooks();
    // Both parts of a request are handled independently: the window is raised only when raise is
    // set, but any files are imported either way.
    laterStarts_ = std::make_unique<InstanceChannel>(
        InstanceChannel::SocketPath(folders.runtime), [&window](const InstanceRequest& request) {
            if (request.raise) window.BringToFront();
            window.ImportStationFiles(request.files);
        });
    mediaControls_ = std::make_unique<ui::MprisService>(ui::MediaControls{
        [&window] { window.PlayFromDesktop(); }, [&window] { window.StopPlaying(); },
        [&window] { window.BringToFront(); }});
    // Every playback change is pushed to the media service; this callback uses mediaControls_, so
    // the destructor clears it before that member goes.
    window.SetPlaybackObserver([this](bool playing, const QString& station, const QString& title) {
        mediaControls_->Update({playing, station, title});
    });
    notifications_ = std::make_unique<ui::DesktopNotifications>();
    window.SetSongNotifier([this](const QString& summary, const QString& folder, std::function<void()> showSong) {
        notifications_->Show(summary, folder, QString::fromUtf8(texts::kShowInRecordings), std::move(showSong));
    });
}

// The order below is deliberate: each observer is cleared before the object it calls is reset, and
// each part goes before what it uses.
Program::~Program() {
    // Workers still waiting in a hand-off are released before their owners are destroyed.
    if (dispatcher_) dispatcher_->Close();
    // The channel goes early, so no request from a later start reaches a window being torn down.
    laterStarts_.reset();
    if (window_) window_->SetPlaybackObserver({});
    mediaControls_.reset();
    if (window_) window_->SetSongNotifier({});
    notifications_.reset();
    // The reverse of construction; the update controller is a child of the window and leaves
    // it before the window goes.
    schedules_.reset();
    browseCommands_.reset();
    wishes_.reset();
    directoryHttp_.reset();
    dispatcher_.reset();
    updates_.reset();
    // Reset after updates_, which was given *updateHttp_.
    updateHttp_.reset();
    window_.reset();
}

// When the creation handler fails, the window is never shown and no import is queued.
bool Program::Start(const QStringList& stationFiles) {
    if (!window_->FormCreate()) return false;
    window_->show();
    if (!stationFiles.isEmpty()) {
        ui::TForm1* window = window_.get();
        // A zero-delay single shot runs only once the event loop turns, after show(); the window
        // as context drops the call if it is destroyed first.
        QTimer::singleShot(0, window, [window, stationFiles] { window->ImportStationFiles(stationFiles); });
    }
    return true;
}

// Each argument becomes one path. A file: URL is converted with QUrl; anything else is made
// absolute against the current folder, e.g. "list.m3u" run from /home/u gives /home/u/list.m3u.
// Nothing is filtered, so an argument starting with '-' becomes a path too.
QStringList StationFilesFromArguments(const QStringList& arguments) {
    QStringList files;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("file:")))
            files << QUrl(argument).toLocalFile();
        else
            files << QFileInfo(argument).absoluteFilePath();
    }
    return files;
}

}  // namespace wt::app
