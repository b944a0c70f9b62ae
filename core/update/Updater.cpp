// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/Updater.h"

#include "catalogue/StationCatalogue.h"
#include "net/HttpClient.h"
#include "settings/SettingNames.h"
#include "settings/zIniData.h"
#include "update/StationMerge.h"
#include "update/UpdateHost.h"
#include "update/UpdateServer.h"
#include "texts/UserTexts.h"
#include "update/VersionFile.h"

#include <memory>

namespace wt {

namespace {

// A version file is a few bytes; anything this large is not one.
constexpr size_t kMaxVersionFileBytes = 64 * 1024;

// Builds the options that the version check and the download share. The download passes 0 as its
// connect limit, since it has no connect limit of its own. The user agent, the two headers and
// accepting cookies are the same for every request the updater sends.
net::HttpOptions RequestOptions(long connectTimeoutMs, long stallTimeoutMs) {
    net::HttpOptions o;
    o.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    o.headers = {"Accept: text/html, */*", "Content-Type: text/html"};
    o.acceptCookies = true;
    o.connectTimeoutMs = connectTimeoutMs;
    o.stallTimeoutMs = stallTimeoutMs;
    return o;
}

// Sets a flag for the life of one operation, so that the operation cannot start again while a
// request it waits for lets the window handle events.
class BusyScope {
public:
    // The destructor clears the flag on every way out of the scope, exceptions included. Each
    // public entry point checks busy_ before it makes a scope, so scopes never nest, and the
    // unconditional reset cannot clear a flag an outer operation still holds.
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

CatalogueUpdater::CatalogueUpdater(TzIniData& settings, StationCatalogue& catalogue, net::HttpClient& http, UpdateHost& host, std::string programFolder, BlackListSource blackList,
                   UpdaterOptions options)
    : settings_(settings),
      catalogue_(catalogue),
      http_(http),
      host_(host),
      programFolder_(std::move(programFolder)),
      blackList_(std::move(blackList)),
      options_(options) {
    // The update dataset gets its fields and its file system once, here. RunUpdate only changes
    // its file name before each open.
    DeclareStationFields(update_);
    update_.SetFileSystem(Files());
}

std::string CatalogueUpdater::TempFilePath() const { return programFolder_ + kUpdateTempFile; }

void CatalogueUpdater::RemoveStaleTempFile() const {
    // Skipped while an operation runs, so that it cannot delete the download an update is working
    // on.
    if (busy_) return;
    (void)Files().Remove(TempFilePath());  // none left is the usual case
}

// A test hands in options_.files; without one the real file system is used.
FileSystem& CatalogueUpdater::Files() const { return options_.files ? *options_.files : RealFileSystem(); }

bool CatalogueUpdater::FetchVersionText(long connectTimeoutMs, std::string& text) {
    std::string body;
    const std::string url = UpdateServerUrl(settings_, "/upd.txt");
    net::HttpOptions options = RequestOptions(connectTimeoutMs, options_.stallTimeoutMs);
    // A server that accepts and then drips or says nothing must not hold the window.
    options.totalTimeoutMs = options_.versionCheckTotalMs;
    try {
        // The sink returns false once the body passes kMaxVersionFileBytes, which asks the client
        // to stop. Any exception from the request or from RunRequest means there is no version
        // text, and the caller shows the connection error.
        host_.RunRequest([&] {
            http_.Get(url, [&](std::string_view bytes) {
                body.append(bytes);
                // The limit is inclusive: exactly 64 KiB is still taken, and one byte more stops
                // the transfer.
                return body.size() <= kMaxVersionFileBytes;
            }, options);
        });
    } catch (const std::exception&) {
        return false;
    }
    // CR LF line ends make the character positions fixed whatever line ends the server sent. For
    // example "005\n003\n" becomes "005\r\n003\r\n", so characters 1 to 3 read 5 and characters 6
    // to 8 read 3.
    text = NormalizeVersionText(body);
    return true;
}

void CatalogueUpdater::NeedWTUpdate() {
    // With no update server this check stays silent. UpdateRadioStations tells the user instead.
    if (busy_ || !HasUpdateServer(settings_)) return;
    BusyScope busy(busy_);
    std::string text;
    std::optional<int> version;
    if (FetchVersionText(options_.programCheckConnectMs, text)) version = VersionGroup(text, 6);
    if (!version) {
        host_.ShowError(texts::kNoUpdateConnection);
        return;
    }
    const bool hasProductSite = !settings_.ReadString(setting::kProductSite, "").empty();
    if (*version > kProgramVersion && host_.AskYesNo(texts::kNewProgramVersion) && hasProductSite)
        host_.OpenWebSite(ProductSiteUrl(settings_));
}

// Takes no busy flag of its own; every caller already holds a BusyScope. If the installed version
// is 4, a server version of 5 returns 5 and 4 returns 0. On -1 the error has already been shown.
int CatalogueUpdater::CheckCatalogueVersion() {
    std::string text;
    std::optional<int> version;
    if (FetchVersionText(options_.catalogueCheckConnectMs, text)) version = VersionGroup(text, 1);
    if (!version) {
        host_.ShowError(texts::kNoUpdateConnection);
        return -1;
    }
    return settings_.ReadInteger(setting::kDatabaseVersion, 0) < *version ? *version : 0;
}

int CatalogueUpdater::NeedUpdate() {
    if (busy_) return -1;
    BusyScope busy(busy_);
    return CheckCatalogueVersion();
}

void CatalogueUpdater::Update(int newVersion) {
    if (busy_) return;
    BusyScope busy(busy_);
    RunUpdate(newVersion);
}

void CatalogueUpdater::UpdateRadioStations() {
    if (busy_) return;
    if (!HasUpdateServer(settings_)) {
        host_.ShowInformation(texts::kNoUpdateServer);
        return;
    }
    BusyScope busy(busy_);
    // A result of -1 needs nothing more here: CheckCatalogueVersion has already reported the
    // failure.
    const int version = CheckCatalogueVersion();
    if (version > 0)
        RunUpdate(version);
    else if (version == 0)
        host_.ShowInformation(texts::kNoUpdate);
}

void CatalogueUpdater::OfferUpdateOnActivation() {
    if (busy_ || !settings_.ReadBool(setting::kAutoUpdate, false) || !HasUpdateServer(settings_)) return;
    BusyScope busy(busy_);
    const int version = CheckCatalogueVersion();
    // Nothing is downloaded before the user accepts the offer.
    if (version > 0 && host_.AskYesNo(texts::kOfferUpdate)) RunUpdate(version);
}

bool CatalogueUpdater::Download(const std::string& path) {
    std::unique_ptr<OpenFile> file;
    // If the target file cannot be opened, no request is sent.
    if (!Files().Open(path, OpenMode::Replace, &file).ok()) return false;
    bool ok = true;
    try {
        const std::string url = UpdateServerUrl(settings_, "/upd.db");
        const net::HttpOptions options = RequestOptions(0, options_.stallTimeoutMs);
        host_.RunRequest([&] {
            // Straight to disk: a catalogue can be large.
            http_.Get(url, [&file](std::string_view bytes) {
                std::size_t written = 0;
                // A failed write makes the sink return false, which ends the transfer; the request
                // then counts as failed only if it throws.
                return file->Append(bytes.data(), bytes.size(), &written).ok();
            }, options);
        });
    } catch (const std::exception&) {
        ok = false;
    }
    // The file is closed on the failure path too, which releases it. A failed close also fails the
    // download.
    if (!file->Close().ok()) ok = false;
    return ok;
}

void CatalogueUpdater::RunUpdate(int newVersion) {
    const std::string temp = TempFilePath();
    // The dataset may still hold the previous temp file, so it is closed before that file is
    // removed and replaced.
    if (update_.Active()) update_.Close();
    (void)Files().Remove(temp);  // a stale download, if any; Download replaces it anyway

    if (!Download(temp)) {
        host_.ShowError(texts::kUpdateDownloadFailed);
        return;
    }

    update_.SetFileName(temp);
    try {
        // Open throws when the downloaded file is not a usable catalogue. Its message is shown,
        // and the file stays until the next RunUpdate or RemoveStaleTempFile.
        update_.Open();
    } catch (const std::exception& refused) {
        host_.ShowError(refused.what());
        return;
    }

    const int count = update_.RecordCount();
    // With the default limit, a catalogue of 150000 records merges without a question and one of
    // 150001 asks first.
    if (count > options_.mergeQuestionStations && !host_.AskYesNo(texts::LargeUpdateQuestion(count))) {
        update_.Close();
        (void)Files().Remove(temp);  // declined: nothing merged, the version stays
        return;
    }
    // ProgressClose is called on both the failure path and the success path.
    host_.ProgressStart(count);
    try {
        // The filter settings cannot change during the merge (the window is disabled), so they
        // are read once rather than for every record.
        MergeUpdateStations(catalogue_, update_, ReadBitRateWindow(), blackList_(),
                            [this](int position) { host_.ProgressPosition(position); });
    } catch (const std::exception& failed) {
        // The stations posted so far stay; the version is not stored, so the update is offered again.
        host_.ProgressClose();
        update_.Close();
        host_.ShowError(failed.what());
        return;
    }
    host_.ProgressClose();
    // The new version is stored only after a complete merge. A failed or declined update leaves
    // the old version, so the same update is offered again.
    settings_.WriteInteger(setting::kDatabaseVersion, newVersion);
    update_.Close();
    (void)Files().Remove(temp);  // merged; a leftover is removed at the next start
    // Genres are reloaded so that genres brought in by the merged stations appear.
    host_.LoadGenres();
    host_.ShowInformation(texts::CatalogueUpdated(catalogue_.StationCount()));
}

BitRateWindow CatalogueUpdater::ReadBitRateWindow() {
    // Each setting defaults to off or 0 when it is absent.
    return {settings_.ReadBool(setting::kHigherEnabled, false), settings_.ReadInteger(setting::kHigherIndex, 0),
            settings_.ReadBool(setting::kLowerEnabled, false), settings_.ReadInteger(setting::kLowerIndex, 0)};
}

bool CatalogueUpdater::IsUpdateCompatible() {
    // Reads the current record of update_, so it means something only while the downloaded
    // catalogue is open, that is, during a merge.
    return wt::IsUpdateCompatible(ReadBitRateWindow(), blackList_(), update_.FieldByName("BitRate").AsInteger(),
                                  update_.FieldByName("Title").AsString());
}

bool CatalogueUpdater::IsInBlackList(const std::string& title) const { return wt::IsInBlackList(blackList_(), title); }

}  // namespace wt
