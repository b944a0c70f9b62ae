// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the browse tree, the Browse and Downloading lists with their toolbars and
// menus, the Manage and Statistics groups, the advertisement strip, the tray icon. It wires the
// widgets to the program's data and the ripping manager and runs every command on the GUI
// thread. The other parts of the program add their commands through Parts() (WindowParts.h);
// the window's handlers and widgets are its own.
#include "BrowseView.h"
#include "CommandHooks.h"
#include "MainWindowWidgets.h"
#include "ProgramData.h"
#include "RipRows.h"
#include "UpdateChecks.h"
#include "UserDialogs.h"
#include "WindowParts.h"

#include "engine/NetRadio.h"
#include "settings/PendingCounts.h"
#include "history/History.h"
#include "history/HistoryWriter.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wt::ui {

class TForm1 : public QMainWindow, private MainWindowWidgets, public BrowseView, public RipRows {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 752;
    static constexpr int kClientHeight = 563;

    // Opens the settings store "cfg.dat" in folders.config, as the window's stored properties
    // load; FormCreate does the rest (the catalogue in folders.data).
    TForm1(UserDialogs& dialogs, const ProgramFolders& folders, QWidget* parent = nullptr);
    // Every file in programFolder (which ends in '/').
    TForm1(UserDialogs& dialogs, const std::string& programFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // --- start-up and shutdown --------------------------------------------------------------
    void SetUpdateChecks(std::unique_ptr<UpdateChecks> checks);
    // The creation handler: false when a step failed (its message has been shown and the
    // program is ending).
    bool FormCreate();
    // The first activation (runs once; later calls do nothing).
    void FormActivate();

    // --- what the other parts of the program get -------------------------------------------
    WindowParts Parts();
    ProgramData& Data() { return data_; }
    CommandHooks& Hooks() { return hooks_; }
    UserDialogs& Dialogs() { return dialogs_; }
    const ProgramFolders& Folders() const { return folders_; }
    // Shows the optional Manage buttons whose hooks are set.
    void ApplyHooks();
    // Another start of the program asked for the window: shown, from the tray too, and raised.
    void BringToFront();
    // What plays, for the desktop's media controls: observer hears every start, title and stop.
    using PlaybackObserver = std::function<void(bool playing, const QString& station, const QString& title)>;
    void SetPlaybackObserver(PlaybackObserver observer) { playbackObserver_ = std::move(observer); }
    // The desktop's notifications: a watched station's song recorded whole (what to say, the
    // folder it is in, and what shows the song in the Recordings page).
    using SongNotifier =
        std::function<void(const QString& summary, const QString& folder, std::function<void()> showSong)>;
    void SetSongNotifier(SongNotifier notifier) { songNotifier_ = std::move(notifier); }
    // The desktop's Play: the selected station, or else the one played last.
    void PlayFromDesktop();
    void StopPlaying() { TeSpeedButton8Click(); }
    // An error thrown while the window handled a notification: shown once the hand-off has
    // returned, so the worker never waits on the box; one box per distinct text at a time.
    void ReportHandlerError(const std::string& message);

    // Station list files (M3U, PLS, XSPF, radio-browser export) imported one after another, each
    // with its summary, as "Import Stations..." and a drop on the window import them; the files
    // given on the command line come here too.
    void ImportStationFiles(const QStringList& paths);

    // --- what tests replace or look at ----------------------------------------------------
    // The millisecond tick count rows start at and the silent-row sweep compares with.
    void SetClock(const Clock* clock) { clock_ = clock; }
    // Opens a URL or a folder with the desktop's default handler.
    void SetOpener(std::function<void(const QUrl&)> opener);
    // The same, for a handler that says whether the desktop could open it: when it could not,
    // a message names what to open, for the user to copy.
    void SetCheckedOpener(std::function<bool(const QUrl&)> opener) { opener_ = std::move(opener); }
    const MainWindowWidgets& Widgets() const { return *this; }
    // The ripping manager, from window creation to the close; nullptr outside it.
    const TNetRadio* Manager() const { return Radio.get(); }

signals:
    // The window has been asked to go to the tray (tests watch it on platforms without a tray).
    void SentToTray();
    // The program must end without the close question (a failed start, a cancelled first
    // folder choice); the program entry quits the event loop.
    void TerminateRequested();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A station list file dropped on the window is imported.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class MainWindowTestApi;

    // --- BrowseView ------------------------------------------------------------------------
    TNetListItem* SelectedBrowseRow() const override;
    QString CurrentGenre() const override;
    QString CurrentFavoriteGroup() const override;
    void LoadGenres() override;
    void LoadFavorites() override;
    void DeleteTreeGenre(const QString& name) override;
    void DeleteTreeFavorite(const QString& name) override;
    void RelistCurrentNode() override;
    void ClearBrowseList() override;
    void ShowGenreNodeCount() override;
    void ShowFavoriteCount() override;
    void ShowWishCount() override;
    void ChooseOutputFolder() override { CreateFolders(false); }

    // --- RipRows ---------------------------------------------------------------------------
    bool CanStartRips() const override;
    bool IsRipping(const std::string& url) const override;
    bool ContainsTitle(const QString& caption) const override;
    TNetListItem* AddRipRow(const QString& caption, const QString& bitRate, const std::string& url,
                            std::int32_t stationId, const std::string& folder, std::string& error,
                            const std::string& genre = "") override;
    std::vector<TNetListItem*> Rows() const override;
    void StopRip(TNetListItem* row) override { StopRipOf(row); }
    void RipWishHit(const TWishInfo& info) override { Radio_WishFound(info); }
    void SetWatchWishes(const std::vector<std::string>& wishes) override;

    // --- start-up and shutdown --------------------------------------------------------------
    void SetUpdateCommandsEnabled(bool enabled);
    // Chooses and creates the output folder tree; see the Set Output Folder command too.
    void CreateFolders(bool onlyIfMissing);
    void OpenHistoryOfRecordings();
    // The close question and the releases; true when the window may close.
    bool FormCloseQuery();
    void RequestTerminate();
    // Releases what the close question releases; failures go to reporter when there is one.
    void ReleaseAll(UserDialogs* reporter);

    // --- layout ----------------------------------------------------------------------------
    void BuildLayout();
    // Stacks the Manage buttons that show from the top of their group, closer together when
    // all of them would not fit at their full height.
    void StackManageButtons();
    void BuildTree(QWidget* central);
    void BuildAdvertAndGroups(QWidget* central);
    void BuildPages(QWidget* central);
    void BuildBrowsePage(QWidget* page);
    void BuildDownloadPage(QWidget* page);
    void BuildMenusAndTray();
    // The banner link at the end of a toolbar; its action shows and hides it.
    QAction* AddBanner(QToolBar* bar);

    // The size, dividers and column widths the user left (MainWindowGeometry.cpp).
    void RestoreLayout();
    void StoreLayout();

    // --- browse tree -----------------------------------------------------------------------------
    bool FavoriteTreeExists(const QString& name) const;
    // Moves the catalogue to the station; false (cursor past the end) when there is none.
    bool DataSetGoto(std::int32_t id) { return data_.Catalogue().DataSetGoto(id); }
    // The stations of genre; of every genre (with a Genre column) when genre is empty.
    void PopulateStationsTree(const QString& genre);
    void ShowGenreColumn(bool shown);
    void PopulateFavoritesTree(const QString& group);
    void TeTreeView1Change(QTreeWidgetItem* node);
    // The filter, Ctrl+F and the Tab order (MainWindowKeyboard.cpp).
    void ConnectKeyboard();
    // Shows only the Browse rows that match the filter's text.
    void FilterStations();
    void ShowGenresButtons();
    void ShowFavoritesButtons();

    // --- Downloading list ----------------------------------------------------------------------
    // The first row whose ChannelID is id, or none.
    TNetListItem* GetListItem(std::int32_t id) const;
    // The selected rows (not merely the current one), in list order; the first of them.
    std::vector<TNetListItem*> SelectedBrowseRows() const;
    std::vector<TNetListItem*> SelectedDownloadRows() const;
    TNetListItem* SelectedDownloadRow() const;
    // What the manager's notifications do to a row, by channel id.
    void ShowRipStatus(std::int32_t id, const std::string& status);
    // Something the user should know of a rip that goes on (a song left untagged).
    void ShowRipWarning(std::int32_t id, const std::string& text);
    // A new title from rip channel id.
    void ShowRipSong(std::int32_t id, const std::string& title);
    // Rip channel id kept a whole song; keptSongs whole songs so far.
    void ShowKeptSong(std::int32_t id, int keptSongs, bool wishChannel);
    void ShowRipProgress(std::int32_t id, std::int32_t kb);
    void AddToRippedCount(const char* setting, QLabel* label);
    void StoreRippedCounts();
    void Timer1Timer();
    void Timer3Timer();

    // --- ripping commands and the manager's events ---------------------------------------------
    void ConnectRipCommands();
    void CreateManager();
    void ReleaseManager();
    // Adds the Downloading row of a Browse row and starts its rip; false when the manager
    // refused it (the rip limit, already shown).
    bool AddRipRow(TNetListItem* browseRow);
    // The manager's StopRip for the row's channel id; the row's channel's own stop request.
    void StopRipOf(TNetListItem* row);
    void TerminateRipOf(TNetListItem* row);
    void CustomItem1Click();       // Download
    void TeSpeedButton14Click();   // Download all
    void TeSpeedButton7Click();    // Play
    void TeSpeedButton8Click();    // Stop playing
    void PlayStation(const std::string& url, const QString& caption);
    void ReportPlayback(bool playing, const QString& station, const QString& title);
    void TeSpeedButton9Click();    // Stop ripping
    void TeSpeedButton13Click();   // Stop all
    void TeSpeedButton10Click();   // Open folder
    void TeSpeedButton11Click();   // Preview
    // A recording of the Recordings page played as a preview is.
    void PlayRecording(const Recording& song);
    void Radio_OnStatus(TNetRadioChannel* sender, const std::string& status);
    void Radio_OnNewSong(TNetRadioChannel* sender, const std::string& title);
    void Radio_OnSongKept(TNetRadioChannel* sender);
    void Radio_OnProgress(std::int32_t id, std::int32_t kb);
    // A channel's end: its rows let go of it and of its id.
    void Radio_ChannelTerminating(TNetRadioChannel* channel);
    // A wish search's hit: a "Wish List" row ripping the station for the wish list.
    void Radio_WishFound(const TWishInfo& info);

    // --- watched stations and "Save this song" (MainWindowWatch.cpp) ---------------------------
    void ConnectWatchCommands();
    // "Watch for Wishes": a "Watching" row for every selected station not listed yet.
    void WatchSelectedStations();
    // Starts watching a station into "Wish List/" under a row of its own and remembers it for
    // the next start; false (and the manager's reason shown) when it refused.
    bool AddWatchRow(const QString& caption, const QString& bitRate, const std::string& url,
                     std::int32_t stationId);
    // The watched stations of the last session, watched again.
    void RestoreWatchedStations();
    void ForgetWatchedStation(const std::string& url);
    // "Save this song": the selected Downloading row's song, else the played station's.
    void SaveThisSong();
    // Holds the played station's songs in the spool so that "Save this song" can keep one:
    // prepared as the station starts, connected once it plays (a server that serves one
    // listener at a time serves the player first).
    void PrepareSpoolOfPlayedStation(const std::string& url, const QString& caption);
    void SpoolPlayedStation();
    void StopPlayedStationSpool();
    // A watching channel kept a song: the desktop is told.
    void NotifySongKept(TNetRadioChannel* sender, const std::string& path);
    // Brings the window forward on the Recordings page, filtered to the song.
    void ShowInRecordings(const QString& song);

    // --- statistics ------------------------------------------------------------------------------
    void LoadStatistics();
    // The number of genres in the list as the genre figure.
    void ShowGenreCount();
    void zDataset1AfterPost();

    // --- commands, advertisement, help and the tray ---------------------------------------
    // Runs hook after reloading the advertisement.
    void RunHookCommand(const std::function<void()>& hook);
    // "Import Stations...": a file chosen, then imported.
    void ImportStationsCommand();
    // "Recording Options": what rips keep of the songs they hear; applies to rips started after.
    void RecordingOptionsCommand();
    void OpenUrl(const QUrl& url);
    // The sites' addresses from their settings (unset: no site), without a trailing '/'.
    QString AdvertSite();
    QString ProductSite();
    void ReloadAdvert();
    // The strip and the banner links show only while an advertisement site is set.
    void ShowAdvertIfSet();
    void Label1Click();       // a banner label
    void TeButton7Click();    // "Help"
    void TeButton6Click();    // "About"
    void SetNowPlaying(const QString& text);
    void Timer2Timer();
    void TeForm1Minimize();
    void CustomItem3Click();  // Restore
    void CustomItem4Click();  // Exit

    UserDialogs& dialogs_;
    ProgramData data_;
    const Clock* clock_ = &SystemClock::Instance();
    ProgramFolders folders_;
    std::unique_ptr<UpdateChecks> updates_;
    std::unique_ptr<Dispatcher> ripDispatcher_;
    // The history of recordings and its writer: declared before the manager, so that they
    // outlive its rips.
    std::unique_ptr<HistoryDb> history_;
    std::unique_ptr<HistoryWriter> historyWriter_;
    std::unique_ptr<TNetRadio> Radio;  // the ripping manager, from window creation to the close
    QString PlayingStation;            // caption of the Browse row last played
    std::string lastPlayedUrl_;        // its stream, for the desktop's Play
    PlaybackObserver playbackObserver_;
    bool activated_ = false;
    bool terminating_ = false;
    bool released_ = false;
    CommandHooks hooks_;
    std::function<bool(const QUrl&)> opener_;
    QWidget* nowPlayingStrip_ = nullptr;
    QSet<QString> queuedErrors_;
    std::vector<std::string> watchWishes_;  // what the watched stations look for
    std::int32_t playSpoolId_ = 0;           // the channel that spools the played station, 0 none
    struct PlaySpool {
        std::string url, folder, genre;
        QString caption;
    };
    std::optional<PlaySpool> pendingPlaySpool_;  // the played station's, until it plays
    std::string playerTitle_;                    // the played station's last title
    SongNotifier songNotifier_;
    PendingCounts rippedCounts_;  // songs counted since the counters were last stored
    QTimer* countsTimer_ = nullptr;
};

}  // namespace wt::ui
