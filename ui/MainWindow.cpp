// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "AboutBox.h"
#include "AdvertStrip.h"
#include "DownloadSweeps.h"
#include "settings/SettingNames.h"
#include "texts/UserTexts.h"

#include <QAction>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTreeWidget>
#include <QWindowStateChangeEvent>

namespace wt::ui {

namespace {
constexpr const char* kAdvertPath = "/wt_advert.php";
constexpr const char* kHelpPage = "Help.html";
}  // namespace

TForm1::TForm1(UserDialogs& dialogs, const std::string& programFolder, QWidget* parent)
    : TForm1(dialogs, ProgramFolders::AllIn(programFolder), parent) {}

TForm1::TForm1(UserDialogs& dialogs, const ProgramFolders& folders, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      data_(folders),
      folders_(folders),
      updates_(std::make_unique<NoUpdateChecks>()) {
    // By default links go to the desktop's handler; SetOpener replaces this, and every link the
    // window opens goes through OpenUrl and therefore through whichever opener is current.
    opener_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // Any change posted to the catalogue runs zDataset1AfterPost, whichever command made it.
    data_.Catalogue().SetAfterChange([this](TzDataset&) { zDataset1AfterPost(); });
    BuildLayout();
    WebBrowser1->SetPageUrl([this] {
        QString site = AdvertSite();
        // An empty advertisement-site setting gives an empty address. AdvertSite strips trailing
        // slashes first, so a site ending in "/" or "//" still joins the path with exactly one
        // slash.
        return site.isEmpty() ? QString() : site + QLatin1String(kAdvertPath);
    });
    WebBrowser1->SetLinkOpener([this](const QUrl& url) { OpenUrl(url); });

    // The lambda stores a pointer to the hook member, not the hook itself: the hook is looked up
    // when the action fires, so hooks assigned after construction still take effect.
    auto onHook = [this](QAction* action, std::function<void()> CommandHooks::*hook) {
        connect(action, &QAction::triggered, this, [this, hook] { RunHookCommand(hooks_.*hook); });
    };
    // Several commands are wired from both the toolbar and a menu, and both routes run the same
    // hook.
    onHook(browseBar.addToFavorites, &CommandHooks::addToFavorites);
    onHook(menus.addToFavorites, &CommandHooks::addToFavorites);
    onHook(browseBar.deleteStation, &CommandHooks::deleteStation);
    onHook(browseBar.deleteAll, &CommandHooks::deleteAll);
    onHook(browseBar.deleteFavorite, &CommandHooks::deleteFavorite);
    onHook(menus.deleteFavorite, &CommandHooks::deleteFavorite);
    onHook(browseBar.deleteFavoriteGroup, &CommandHooks::deleteFavoriteGroup);
    auto onButton = [this](QPushButton* button, std::function<void()> CommandHooks::*hook) {
        connect(button, &QPushButton::clicked, this, [this, hook] { RunHookCommand(hooks_.*hook); });
    };
    onButton(manage.manageGenres, &CommandHooks::manageGenres);
    onButton(manage.updateRadioStations, &CommandHooks::updateRadioStations);
    onButton(manage.setOutputFolder, &CommandHooks::setOutputFolder);
    onButton(manage.findStations, &CommandHooks::findStations);
    onButton(manage.scheduleRecordings, &CommandHooks::scheduleRecordings);
    onHook(menus.scheduleStation, &CommandHooks::scheduleStation);
    onHook(menus.findStations, &CommandHooks::findStations);
    connect(menus.importStations, &QAction::triggered, this, [this] {
        // Import reloads the advertisement before the file chooser opens, as the hooked commands
        // do through RunHookCommand.
        ReloadAdvert();
        ImportStationsCommand();
    });
    // These two never reload the advertisement.
    connect(manage.updateConfiguration, &QPushButton::clicked, this, [this] {
        if (hooks_.updateConfiguration) hooks_.updateConfiguration();
    });
    connect(manage.manageWishList, &QPushButton::clicked, this, [this] {
        if (hooks_.manageWishList) hooks_.manageWishList();
    });
    connect(manage.recordingOptions, &QPushButton::clicked, this, &TForm1::RecordingOptionsCommand);
    connect(menus.recordingOptions, &QAction::triggered, this, &TForm1::RecordingOptionsCommand);
    connect(manage.about, &QPushButton::clicked, this, &TForm1::TeButton6Click);
    connect(manage.help, &QPushButton::clicked, this, &TForm1::TeButton7Click);
    connect(menus.restore, &QAction::triggered, this, &TForm1::CustomItem3Click);
    connect(menus.exit, &QAction::triggered, this, &TForm1::CustomItem4Click);
    ConnectRipCommands();
    // Mouse, keyboard and programmatic selection all arrive here.
    connect(TeTreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { TeTreeView1Change(current); });
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);
    // Called with the label's current text, so the scroll timer's state matches the text from the
    // start.
    SetNowPlaying(lNowPlaying->text());  // starts the label's timer when its text is too long
    // Timer3 runs from construction onward; the Downloading list's silent-row sweep is the one its
    // name matches.
    Timer3->start();
}

void TForm1::SetUpdateChecks(std::unique_ptr<UpdateChecks> checks) {
    // A null argument falls back to NoUpdateChecks, so updates_ is never null.
    updates_ = checks ? std::move(checks) : std::make_unique<NoUpdateChecks>();
}

namespace {
QString SiteSetting(TzIniData& settings, const char* name) {
    // A site that is absent from the settings takes the setting's default text.
    QString site = QString::fromStdString(settings.ReadString(name, setting::DefaultText(name)));
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    return site;
}
}  // namespace

QString TForm1::AdvertSite() { return SiteSetting(data_.Settings(), setting::kAdvertSite); }

QString TForm1::ProductSite() { return SiteSetting(data_.Settings(), setting::kProductSite); }

void TForm1::SetOpener(std::function<void(const QUrl&)> opener) { opener_ = std::move(opener); }

void TForm1::OpenUrl(const QUrl& url) {
    // An empty address is ignored, as are all links when the opener has been cleared.
    if (opener_ && !url.isEmpty()) opener_(url);
}

WindowParts TForm1::Parts() {
    return WindowParts{this,
                       dialogs_,
                       hooks_,
                       data_,
                       *this,
                       *this,
                       [this](const std::string& message) { ReportHandlerError(message); },
                       [this](const QString& text) {
                           // The tooltip is set only when the text differs, so an unchanged status
                           // causes no tooltip update.
                           if (Tray->toolTip() != text) Tray->setToolTip(text);
                       },
                       [this] { ApplyHooks(); },
                       [this](bool enabled) { SetUpdateCommandsEnabled(enabled); }};
}

void TForm1::SetUpdateCommandsEnabled(bool enabled) {
    manage.updateRadioStations->setEnabled(enabled);
    manage.updateConfiguration->setEnabled(enabled);
}

void TForm1::ApplyHooks() {
    // Optional commands show only when their hook is set; ApplyHooks is the Parts callback, so it
    // has to run again after hooks_ changes.
    manage.updateConfiguration->setVisible(static_cast<bool>(hooks_.updateConfiguration));
    manage.manageWishList->setVisible(static_cast<bool>(hooks_.manageWishList));
    manage.findStations->setVisible(static_cast<bool>(hooks_.findStations));
    menus.findStations->setVisible(static_cast<bool>(hooks_.findStations));
    menus.importStations->setVisible(static_cast<bool>(hooks_.importStations));
    manage.scheduleRecordings->setVisible(static_cast<bool>(hooks_.scheduleRecordings));
    menus.scheduleStation->setVisible(static_cast<bool>(hooks_.scheduleStation));
    // The divider shows when either the find command or the import command is present.
    menus.stationsDivider->setVisible(hooks_.findStations || hooks_.importStations);
    // Drops are accepted only when there is an import hook to receive the dropped files.
    setAcceptDrops(static_cast<bool>(hooks_.importStations));
    StackManageButtons();
}

void TForm1::ImportStationsCommand() {
    if (!hooks_.importStations) return;
    // ChooseFile gives no value when the user cancels, and then nothing is imported.
    auto path = dialogs_.ChooseFile(this, QString::fromUtf8(texts::kImportStationsTitle),
                                    QString::fromUtf8(texts::kStationListFilter));
    if (path) hooks_.importStations(*path);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is accepted only when it carries URLs and an import hook exists; otherwise the drop
    // is refused.
    if (hooks_.importStations && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    ImportStationFiles(paths);
    event->acceptProposedAction();
}

void TForm1::ImportStationFiles(const QStringList& paths) {
    if (!hooks_.importStations) return;
    for (const QString& path : paths) hooks_.importStations(path);
}

void TForm1::RunHookCommand(const std::function<void()>& hook) {
    // The advertisement reloads even when the hook is empty, as the rule in CommandHooks requires.
    ReloadAdvert();
    if (hook) hook();
}

// --- advertisement, help, about -----------------------------------------------------------

void TForm1::ReloadAdvert() { WebBrowser1->Reload(); }

void TForm1::ReportHandlerError(const std::string& message) {
    QString text = QString::fromStdString(message);
    // A message that is already queued is not queued again: five identical errors before the event
    // loop runs show one dialog.
    if (queuedErrors_.contains(text)) return;
    queuedErrors_.insert(text);
    // The dialog is deferred to the event loop so that it never opens inside the handler that
    // reported the error; the text leaves the set once ShowMessage returns, so a later repeat
    // shows again.
    QTimer::singleShot(0, this, [this, text] {
        dialogs_.ShowMessage(this, MessageKind::Error, text);
        queuedErrors_.remove(text);
    });
}

void TForm1::Label1Click() {
    QString site = AdvertSite();
    // With no advertisement site set, clicking the banner does nothing.
    if (!site.isEmpty()) OpenUrl(QUrl(site));
}

void TForm1::TeButton7Click() {
    ReloadAdvert();
    // The help page is the local file Help.html in the share folder, opened through OpenUrl like
    // any other link.
    OpenUrl(QUrl::fromLocalFile(
        QDir(QString::fromStdString(folders_.share)).filePath(QLatin1String(kHelpPage))));
}

void TForm1::TeButton6Click() {
    ReloadAdvert();
    // The About box gets the product site and a callback that routes its links through OpenUrl.
    auto* about = new TfAbout(this, QUrl(ProductSite()), [this](const QUrl& url) { OpenUrl(url); });
    about->exec();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on the object named "banner" opens the site; returning true
    // consumes the event, and any other event goes to the base filter.
    if (watched->objectName() == QLatin1String("banner") &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label1Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- tree views -----------------------------------------------------------------------------


void TForm1::ShowGenresButtons() {
    // Genre nodes show the station commands and hide the favourite commands; ShowFavoritesButtons
    // is its exact mirror.
    browseBar.addToFavorites->setVisible(true);
    browseBar.dividerAfterAdd->setVisible(true);
    browseBar.deleteStation->setVisible(true);
    browseBar.deleteAll->setVisible(true);
    browseBar.dividerAfterStop->setVisible(false);
    browseBar.deleteFavorite->setVisible(false);
    browseBar.deleteFavoriteGroup->setVisible(false);
}

void TForm1::ShowFavoritesButtons() {
    browseBar.addToFavorites->setVisible(false);
    browseBar.dividerAfterAdd->setVisible(false);
    browseBar.deleteStation->setVisible(false);
    browseBar.deleteAll->setVisible(false);
    browseBar.dividerAfterStop->setVisible(true);
    browseBar.deleteFavorite->setVisible(true);
    browseBar.deleteFavoriteGroup->setVisible(true);
}

// --- Now Playing ------------------------------------------------------------------------------

void TForm1::SetNowPlaying(const QString& text) {
    lNowPlaying->setText(text);
    // The label is resized to its text first, so its width can be compared with the strip's.
    lNowPlaying->adjustSize();
    // Only a text too long for its strip runs; one that fits stands still at the left, so an
    // idle window repaints nothing.
    if (lNowPlaying->width() > nowPlayingStrip_->width()) {
        // Starting a timer that is already running would restart its interval, so a text change
        // while the label scrolls does not reset the tick.
        if (!Timer2->isActive()) Timer2->start();
    } else {
        Timer2->stop();
        lNowPlaying->move(0, lNowPlaying->y());
    }
}

void TForm1::Timer2Timer() {
    // A hidden or minimised window skips the move, and the label stays where it was until the
    // window is shown again.
    if (!isVisible() || isMinimized()) return;  // nobody sees it move: no repaint
    // With a label 300 wide, a left edge of -300 moves to -304; the next tick sees -304, below
    // -300, and puts the label back at 310.
    lNowPlaying->move(NextNowPlayingLeft(lNowPlaying->x(), lNowPlaying->width(), kNowPlayingStep),
                      lNowPlaying->y());
}

// --- tray -------------------------------------------------------------------------------------

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // This checks the new state, not the change itself, so only a change that leaves the window
    // minimised sends it to the tray.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // Deferred: hiding a window inside its own state change confuses some window managers.
        QTimer::singleShot(0, this, &TForm1::TeForm1Minimize);
    }
}

void TForm1::TeForm1Minimize() {
    // SentToTray is emitted even when no system tray exists and the window stays minimised.
    emit SentToTray();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;  // nowhere to go: stay minimised
    Tray->show();
    hide();
}

void TForm1::CustomItem3Click() {
    show();
    // The minimised flag is cleared and the window is made active, while any other state flag,
    // such as maximised, is kept.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

// Exit closes the window instead of only hiding it.
void TForm1::CustomItem4Click() { close(); }

}  // namespace wt::ui
