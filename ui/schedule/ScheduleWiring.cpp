// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScheduleWiring.h"

#include "DownloadColumns.h"
#include "NetListItem.h"
#include "ScheduleDialog.h"
#include "ScheduleWords.h"

#include "platform/StringList.h"
#include "settings/SettingNames.h"
#include "texts/UserTexts.h"

#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace wt::ui {

namespace {
// The poll period in milliseconds; at 500 the runner is asked twice a second whether a recording
// should start or stop.
constexpr int kPollMs = 500;
}  // namespace

// The runner's rips are rows of the Downloading list, found by the handle they carry.
class ScheduleWiring::WindowRips : public schedule::RipControl {
public:
    explicit WindowRips(const WindowParts& window) : window_(window) {}

    // Returns the new row's handle, or 0 when nothing was started. The two early returns leave
    // reason as it came in, and the OnStartFailed handler set in the constructor ignores an empty
    // reason.
    std::int64_t StartRip(const schedule::Schedule& s, std::int64_t end, std::string& reason) override {
        // A station the user already records is left as it is.
        if (window_.rips.IsRipping(s.url)) return 0;
        QString caption = QString::fromStdString(s.title);
        QString bitRate;
        std::string genre = s.genre;
        StationCatalogue& catalogue = window_.data.Catalogue();
        // The schedule's stored title and genre, with no bit rate, are used unless the catalogue
        // still holds that station id with the same URL; then the catalogue's current title, bit
        // rate and genre win.
        if (s.stationId != 0 && catalogue.DataSetGoto(s.stationId)) {
            const StationRecord station = catalogue.CurrentStation();
            if (station.URL == s.url) {  // the catalogue's own, perhaps renamed since
                caption = QString::fromStdString(station.Title);
                bitRate = BitRateText(station.BitRate);
                genre = station.Genre;
            }
        }
        // A Downloading row that already carries this caption also leaves the rip alone and
        // returns 0.
        if (window_.rips.ContainsTitle(caption)) return 0;
        // For the genre-folder output the folder comes from the genre chosen above, so a station
        // whose catalogue genre changed records into its current genre folder.
        const std::string folder =
            s.output == schedule::Output::GenreFolder ? window_.data.GenreFolder(genre) : s.folder;
        TNetListItem* row = window_.rips.AddRipRow(caption, bitRate, s.url, s.stationId, folder, reason, genre);
        if (!row) return 0;
        // last_ starts at 0 and is only incremented, so handles run 1, 2, 3 and 0 stays free to
        // mean "not started".
        row->ScheduleHandle = ++last_;
        Show(row, end);
        return last_;
    }
    // Extending only refreshes the shown end time; a handle whose row has gone is ignored.
    void ExtendRip(std::int64_t handle, std::int64_t end) override {
        if (TNetListItem* row = Row(handle)) Show(row, end);
    }
    // A row that has gone, ended or failed counts as not ripping, so the runner sees the rip as
    // over.
    bool IsRipping(std::int64_t handle) override {
        TNetListItem* row = Row(handle);
        return row && !row->Ended && !row->Failed;
    }
    void StopRip(std::int64_t handle) override {
        // The row says "Stopped" once the last song is closed, and is swept away.
        if (TNetListItem* row = Row(handle)) window_.rips.StopRip(row);
    }

private:
    // Stores the end-time text on the row, then repaints the status column with its unchanged
    // status so the new text appears beside it.
    static void Show(TNetListItem* row, std::int64_t end) {
        row->ScheduledUntil = ScheduledUntilText(end);
        row->ShowStatus(row->Status, kStatusColumn);
    }
    // Linear search over the Downloading rows; nullptr means no row carries the handle, for
    // example after the row was swept away.
    TNetListItem* Row(std::int64_t handle) const {
        for (TNetListItem* row : window_.rips.Rows())
            if (row->ScheduleHandle == handle) return row;
        return nullptr;
    }

    WindowParts window_;
    std::int64_t last_ = 0;
};

// rips_ must be built before runner_, which keeps a reference to it; the header declares them in
// that order.
ScheduleWiring::ScheduleWiring(const WindowParts& window, const Clock& clock)
    : window_(window), clock_(clock), rips_(std::make_unique<WindowRips>(window)),
      runner_(std::make_unique<schedule::ScheduleRunner>(*rips_, clock)) {
    // Schedules are read from settings once, here. Lines that fail to parse end up in
    // stored_.notes rather than stopping the load.
    stored_ = schedule::ParseScheduleLines(SplitLines(window.data.Settings().ReadString(setting::kSchedules, "")));
    runner_->SetSchedules(stored_.schedules);
    if (!stored_.notes.empty()) {
        QStringList notes;
        for (const std::string& note : stored_.notes) notes << QString::fromStdString(note);
        // The warning is posted with a zero delay so it appears once the event loop runs, not
        // inside construction. The lambda copies window and the joined notes, so it does not
        // depend on this object.
        QTimer::singleShot(0, window.window, [window, text = notes.join(QStringLiteral("\r"))] {
            window.dialogs.ShowMessage(window.window, MessageKind::Warning, text);
        });
    }
    // The handler captures this; the runner is owned by this object, so the handler cannot outlive
    // it.
    runner_->OnStartFailed = [this](const schedule::Schedule& s, const std::string& reason) {
        if (reason.empty()) return;  // already being recorded: nothing went wrong
        window_.reportError(texts::ScheduleCouldNotStart(s.title, reason));
    };

    // Both hooks capture this, which is why the destructor clears them.
    window.hooks.scheduleRecordings = [this] { OpenDialog(false); };
    window.hooks.scheduleStation = [this] { OpenDialog(true); };
    timer_ = new QTimer(this);
    timer_->setInterval(kPollMs);
    connect(timer_, &QTimer::timeout, this, &ScheduleWiring::Poll);
    // Starts the timer only if a schedule is on or a scheduled rip is running.
    KeepPolling();
}

// Clearing the hooks keeps the window from calling into this object once it is destroyed.
ScheduleWiring::~ScheduleWiring() {
    window_.hooks.scheduleRecordings = nullptr;
    window_.hooks.scheduleStation = nullptr;
}

void ScheduleWiring::Poll() {
    // The runner is polled only while the window can start rips; the tooltip and the timer state
    // are refreshed on every tick regardless.
    if (window_.rips.CanStartRips()) runner_->Poll();
    ShowInTray();
    KeepPolling();
}

void ScheduleWiring::KeepPolling() {
    // With no schedule switched on and no scheduled rip running there is nothing to start or
    // stop: the idle window is not woken twice a second for it.
    bool needed = !runner_->ActiveEnds().empty();
    // Any one enabled schedule is enough to keep polling.
    for (const auto& s : runner_->Schedules()) needed = needed || s.enabled;
    if (needed && !timer_->isActive()) timer_->start();
    if (!needed) timer_->stop();
}

// Saves the list to settings, hands it to the runner and polls at once. A schedule due now then
// starts without waiting a tick, and KeepPolling starts or stops the timer for the new list.
void ScheduleWiring::Apply(const std::vector<schedule::Schedule>& schedules) {
    stored_.schedules = schedules;
    window_.data.Settings().WriteStrings(setting::kSchedules, schedule::FormatScheduleLines(stored_));
    runner_->SetSchedules(schedules);
    Poll();
}

// For the selected station, nothing opens when no browse row is selected or the catalogue cannot
// go to its station id.
void ScheduleWiring::OpenDialog(bool forSelectedStation) {
    std::optional<StationRecord> station;
    if (forSelectedStation) {
        TNetListItem* row = window_.browse.SelectedBrowseRow();
        if (!row || !window_.data.Catalogue().DataSetGoto(row->StationID)) return;
        station = window_.data.Catalogue().CurrentStation();
    }
    ScheduleDialogContext context;
    context.dialogs = &window_.dialogs;
    context.clock = &clock_;
    context.workingPath = window_.data.WorkingPath();
    // The station list is built only when the dialog asks for it. It is sorted by title ignoring
    // case, and the stable sort keeps catalogue order among equal titles.
    context.stations = [this] {
        std::vector<StationRecord> stations;
        window_.data.Catalogue().ForEachStation([&](const StationRecord& s) { stations.push_back(s); });
        std::stable_sort(stations.begin(), stations.end(), [](const StationRecord& a, const StationRecord& b) {
            return CompareIgnoreCase(a.Title, b.Title) < 0;
        });
        return stations;
    };
    context.apply = [this](const std::vector<schedule::Schedule>& schedules) { Apply(schedules); };
    ScheduleDialog dialog(window_.window, context, stored_.schedules);
    // AddFor is posted so that it runs once exec has started the dialog's loop. Capturing station
    // and dialog by reference holds because exec blocks inside this function.
    if (station) QTimer::singleShot(0, &dialog, [&dialog, &station] { dialog.AddFor(&*station); });
    dialog.exec();
}

void ScheduleWiring::ShowInTray() {
    QStringList lines{QString::fromUtf8(texts::kWindowCaption)};
    // Each active rip is named by the first schedule with the same URL; an active URL that no
    // schedule matches adds no line.
    for (const auto& [url, end] : runner_->ActiveEnds()) {
        for (const auto& s : runner_->Schedules())
            if (s.url == url) {
                lines << QString::fromStdString(texts::RecordingUntil(s.title, ClockTime(end).toStdString()));
                break;
            }
    }
    if (auto next = runner_->NextRecording())
        lines << QString::fromStdString(
            texts::NextRecording(next->schedule.title, DayAndTime(next->window.start).toStdString()));
    window_.setTrayToolTip(lines.join(QLatin1Char('\n')));
}

}  // namespace wt::ui
