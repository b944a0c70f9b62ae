// SPDX-License-Identifier: GPL-3.0-or-later
// The update against a scripted server on 127.0.0.1: version checks, failures, and the merge.
#include "LoopbackHttpServer.h"
#include "UpdateFixture.h"
#include "update/UpdateServer.h"

#include <filesystem>

namespace wt::test {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<std::string>;

// The expected messages are compared word for word, including their kind prefix.
const std::string kNoConnection = "error: Unable to connect to the update server!";
const std::string kDownloadFailed = "error: Unable update database!";

// The loopback server is a member, so it is already listening when SetUp builds the updater
// against its port.
class UpdaterTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        UseServer("127.0.0.1:" + std::to_string(server.Port()));
    }
    // Route replaces any earlier response for the path, so a test can change the served version
    // partway through.
    void ServeVersion(const std::string& text) { server.Route("/upd.txt", ScriptedResponse::Ok(text, "text/plain")); }
    void ServeCatalogue(const std::vector<StationRecord>& stations) {
        // The catalogue is written to served.db and then served as the bytes of that file.
        WriteStationFile(folder + "served.db", stations);
        server.Route("/upd.db", ScriptedResponse::Ok(ReadFileBytes(folder + "served.db"), "application/octet-stream"));
    }
    void AddToCatalogue(const std::vector<StationRecord>& stations) {
        for (const StationRecord& s : stations) catalogue->AddStation(s);
    }
    // The success message with the station count after the merge, e.g. Updated(4) ends in "You
    // have now 4 radio stations.".
    std::string Updated(int count) {
        return "info: Radio stations database has been updated.\rYou have now " + std::to_string(count) +
               " radio stations.";
    }

    LoopbackHttpServer server;
};

TEST_F(UpdaterTest, VersionCheckFailuresAllReadAsNoConnection) {
    struct Case {
        const char* name;
        ScriptedResponse response;
    };
    // A Content-Length of 100 over a body of 10 bytes makes the response end early.
    ScriptedResponse shortBody = ScriptedResponse::Ok("012\r\n003\r\n");
    shortBody.contentLength = 100;
    ScriptedResponse stall = ScriptedResponse::Ok("012\r\n003\r\n");
    // The server holds back even the status line, so the request can end only when the stall
    // timeout set by the fixture runs out.
    stall.stallBeforeHead = true;
    ScriptedResponse dropped;
    dropped.dropConnection = true;
    // The 404 case carries a well-formed body, showing that the status alone causes the failure.
    const Case cases[] = {
        {"404", ScriptedResponse::Status(404, "Not Found", "012\r\n003\r\n")},
        {"500", ScriptedResponse::Status(500, "Internal Server Error")},
        {"short body", shortBody},
        {"stalled server", stall},
        {"dropped connection", dropped},
        {"letters", ScriptedResponse::Ok("ab5\r\n003\r\n")},
        {"empty", ScriptedResponse::Ok("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        server.Route("/upd.txt", c.response);
        // Every failure gives -1 and exactly one error message, not a separate message for each
        // kind.
        EXPECT_EQ(updater->NeedUpdate(), -1);
        EXPECT_EQ(host.messages, Messages{kNoConnection});
        // Releases a held response so it cannot hold up the next case.
        server.ReleaseStalls();
    }
    // No failed check ever stores a catalogue version.
    EXPECT_EQ(settings->ReadInteger("DatabaseVersion", 0), 0);
}

TEST_F(UpdaterTest, NoServerListening) {
    // The server exists only to get a free port; once it is deleted, nothing listens there.
    LoopbackHttpServer* closed = new LoopbackHttpServer;
    const std::string host_ = "127.0.0.1:" + std::to_string(closed->Port());
    delete closed;  // the port is free again: connections are refused
    UseServer(host_);
    EXPECT_EQ(updater->NeedUpdate(), -1);
    updater->NeedWTUpdate();
    // Both checks report the same error, one message each.
    EXPECT_EQ(host.messages, (Messages{kNoConnection, kNoConnection}));
}

TEST_F(UpdaterTest, RequestsCarryTheClientHeaders) {
    ServeVersion("005\r\n002\r\n");
    updater->NeedUpdate();
    ASSERT_EQ(server.RequestCount(), 1u);
    // The recorded request is copied out and then read field by field.
    const RecordedRequest r = server.Requests()[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.target, "/upd.txt");
    // The client headers are expected exactly as written.
    EXPECT_EQ(r.Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(r.Header("Accept"), "text/html, */*");
    EXPECT_EQ(r.Header("Content-Type"), "text/html");
}

TEST_F(UpdaterTest, CatalogueVersionIsOfferedOnlyWhenNewer) {
    ServeVersion("005\r\n002\r\n");
    // Installed 0 or 4 gives the served 5; installed 5 or 7 gives 0, so only a strictly higher
    // served version is offered.
    const std::pair<int, int> cases[] = {{0, 5}, {4, 5}, {5, 0}, {7, 0}};  // installed -> result
    for (auto [installed, expected] : cases) {
        settings->WriteInteger("DatabaseVersion", installed);
        EXPECT_EQ(updater->NeedUpdate(), expected) << installed;
    }
    EXPECT_TRUE(host.messages.empty());
    // The installed version is still 7 from the last case of the loop.
    updater->UpdateRadioStations();  // installed 7: nothing newer
    EXPECT_EQ(host.messages, Messages{"info: There is no update avalaible at this moment."});
    // Four NeedUpdate calls and one version check by UpdateRadioStations make five requests, none
    // of them for /upd.db.
    EXPECT_EQ(server.RequestCount(), 5u);  // no download
}

TEST_F(UpdaterTest, ProgramVersionAboveTwoOffersTheProductSite) {
    // Program version 2 offers nothing and asks nothing.
    ServeVersion("012\r\n002\r\n");
    updater->NeedWTUpdate();
    EXPECT_TRUE(host.messages.empty());

    ServeVersion("012\r\n003\r\n");
    // answerYes is still false from the fixture, so the question is asked but no site is opened.
    updater->NeedWTUpdate();  // answered No
    host.answerYes = true;
    updater->NeedWTUpdate();
    const std::string ask = "ask: A new version of Wavetrap is available.\rWould you like to update?";
    EXPECT_EQ(host.messages, (Messages{ask, ask}));
    // Only the answer Yes opened the product site, and only once.
    EXPECT_EQ(host.opened, std::vector<std::string>{"http://site.test/"});

    host.messages.clear();
    // With a single line the program version is missing and NeedWTUpdate reports no connection,
    // while the catalogue version 12 still reads.
    ServeVersion("012");  // one line: enough for the catalogue check only
    updater->NeedWTUpdate();
    EXPECT_EQ(host.messages, Messages{kNoConnection});
    EXPECT_EQ(updater->NeedUpdate(), 12);
}

TEST_F(UpdaterTest, MergeSkipsKnownUrlsBlacklistAndBitRatesAndNumbersFromTheLargestId) {
    // Stations added with ID 0 get the IDs 1 and 2 from the catalogue.
    AddToCatalogue({MakeStation(0, "Old One", "http://a/1"), MakeStation(0, "Old Two", "http://a/2")});
    // IDs 1 and 2; raise the largest to 180 and delete the rest below it.
    catalogue->DataSetGoto(2);
    catalogue->Dataset().Edit();
    catalogue->DBID().SetAsInteger(180);
    catalogue->Dataset().Post();
    catalogue->DataSetGoto(1);
    catalogue->DeleteCurrentStation();

    blackList = {"Talk Radio"};
    settings->WriteBool("HigherEnabled", true);
    // The bounds are strict: only rates above 64 and below 192 pass, so 64, 192 and 0 are all
    // refused.
    settings->WriteInteger("HigherIndex", 4);  // above 64
    settings->WriteBool("LowerEnabled", true);
    settings->WriteInteger("LowerIndex", 8);  // below 192
    ServeVersion("009\r\n002\r\n");
    ServeCatalogue({
        MakeStation(7, "Renamed", "http://a/2", 128, "Other"),  // known URL: skipped
        MakeStation(8, "Case", "HTTP://a/2"),                   // URL differs in case: added
        MakeStation(9, "Talk", "http://t/1"),                   // inside a blacklist entry
        MakeStation(10, "Best Talk Radio 24", "http://t/2"),    // contains an entry
        MakeStation(11, "Low", "http://b/64", 64),              // equal to the lower bound
        MakeStation(12, "Fine", "http://b/96", 96, "Jazz"),
        MakeStation(13, "High", "http://b/192", 192),           // equal to the upper bound
        MakeStation(14, "Zero", "http://b/0", 0),
        MakeStation(15, "Twice", "http://d/1"),
        MakeStation(16, "Twice again", "http://d/1"),           // same URL earlier in the update
    });

    // Trace: 7 has a known URL, 9 and 10 match the blacklist, 11, 13 and 14 fail the bounds, and
    // 16 repeats the URL of 15; that leaves 8, 12 and 15, numbered 181, 182 and 183 after the
    // largest ID, 180.
    updater->UpdateRadioStations();

    const std::vector<StationRecord> all = Stations();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].URL, "http://a/2");
    EXPECT_EQ(all[0].Title, "Old Two");
    EXPECT_EQ(all[1].ID, 181);
    EXPECT_EQ(all[1].URL, "HTTP://a/2");
    EXPECT_EQ(all[2].ID, 182);
    EXPECT_EQ(all[2].Title, "Fine");
    EXPECT_EQ(all[2].Genre, "Jazz");
    EXPECT_EQ(all[2].BitRate, 96);
    EXPECT_EQ(all[3].ID, 183);
    EXPECT_EQ(all[3].Title, "Twice");

    // Progress runs over all ten served stations, one step each, skipped ones included.
    EXPECT_EQ(host.progressMax, 10);
    EXPECT_EQ(host.positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(host.progressCloses, 1);
    EXPECT_EQ(host.genreReloads, 1);
    EXPECT_EQ(host.messages, Messages{Updated(4)});
    // The served catalogue version is stored after the merge.
    EXPECT_EQ(settings->ReadInteger("DatabaseVersion", 0), 9);
    EXPECT_FALSE(fs::exists(folder + kUpdateTempFile));
}

TEST_F(UpdaterTest, EmptyUpdateStoresTheVersionAndTwoUpdatesInOneRunBothWork) {
    AddToCatalogue({MakeStation(0, "Only", "http://a/1")});
    ServeVersion("003\r\n002\r\n");
    // An empty catalogue still counts as an update: the version is stored and the count of
    // existing stations is reported.
    ServeCatalogue({});
    updater->UpdateRadioStations();
    EXPECT_EQ(host.messages, Messages{Updated(1)});
    EXPECT_EQ(settings->ReadInteger("DatabaseVersion", 0), 3);

    host.messages.clear();
    ServeVersion("004\r\n002\r\n");
    ServeCatalogue({MakeStation(1, "New", "http://n/1")});
    // The same updater object runs a second update; version 4 is above the 3 stored by the first.
    updater->UpdateRadioStations();
    EXPECT_EQ(host.messages, Messages{Updated(2)});
    EXPECT_EQ(settings->ReadInteger("DatabaseVersion", 0), 4);
    EXPECT_FALSE(fs::exists(folder + kUpdateTempFile));
}

TEST_F(UpdaterTest, AnUnusuallyLargeUpdateIsMergedOnlyWhenTheUserSaysSo) {
    // With a limit of 2, a served file of 3 stations brings up the question.
    options.mergeQuestionStations = 2;
    // Rebuilt so the new limit takes effect.
    UseServer("127.0.0.1:" + std::to_string(server.Port()));
    AddToCatalogue({MakeStation(0, "Only", "http://a/1")});
    settings->WriteInteger("DatabaseVersion", 2);
    ServeVersion("003\r\n002\r\n");
    ServeCatalogue({MakeStation(1, "A", "http://n/1"), MakeStation(2, "B", "http://n/2"), MakeStation(3, "C", "http://n/3")});
    const std::string question =
        "ask: This catalogue update holds 3 radio stations, far more than usual.\r"
        "Merging it takes a lot of memory and time.\rWould you like to merge it anyway?";

    host.answerYes = false;
    updater->UpdateRadioStations();
    // After No, nothing is merged, the version stays 2, the download is removed, and progress
    // never starts.
    EXPECT_EQ(host.messages, Messages{question});
    EXPECT_EQ(catalogue->StationCount(), 1);
    EXPECT_EQ(settings->ReadInteger("DatabaseVersion", 0), 2);  // offered again next time
    EXPECT_FALSE(fs::exists(folder + kUpdateTempFile));
    EXPECT_EQ(host.progressMax, -1);

    host.messages.clear();
    host.answerYes = true;
    updater->UpdateRadioStations();
    // After Yes, the three new stations join the one already there: 4.
    EXPECT_EQ(host.messages, (Messages{question, Updated(4)}));
    EXPECT_EQ(settings->ReadInteger("DatabaseVersion", 0), 3);

    // At the limit there is no question.
    options.mergeQuestionStations = 1;
    // The limit is now 1 and the file holds exactly 1 station, so the question comes only when the
    // count is above the limit.
    UseServer("127.0.0.1:" + std::to_string(server.Port()));
    host.messages.clear();
    ServeVersion("004\r\n002\r\n");
    fs::remove(folder + "served.db");  // written anew, not appended to
    ServeCatalogue({MakeStation(1, "D", "http://n/4")});
    updater->UpdateRadioStations();
    // The fifth station is added without a question.
    EXPECT_EQ(host.messages, Messages{Updated(5)});
}

TEST_F(UpdaterTest, FailedDownloadOrRefusedFileChangesNothingAndTheTempFileGoesNextTime) {
    AddToCatalogue({MakeStation(0, "Only", "http://a/1")});
    settings->WriteInteger("DatabaseVersion", 2);
    ServeVersion("003\r\n002\r\n");
    // A Content-Length of 5000 over 300 bytes ends the body early.
    ScriptedResponse shortBody = ScriptedResponse::Ok(std::string(300, 'x'));
    shortBody.contentLength = 5000;
    ScriptedResponse stalled = ScriptedResponse::Ok(std::string(5000, 'x'));
    // The server stops sending after 100 of its 5000 bytes, leaving the client to its stall
    // timeout.
    stalled.stallAfter = 100;
    struct Case {
        const char* name;
        ScriptedResponse response;
        std::string message;
    };
    const Case cases[] = {
        {"404", ScriptedResponse::Status(404, "Not Found"), kDownloadFailed},
        {"short body", shortBody, kDownloadFailed},
        {"stalled", stalled, kDownloadFailed},
        {"not a data set", ScriptedResponse::Ok(std::string(300, 'x')), "error: Not a binary data set file."},
    };
    // Each case must leave the version at 2, the catalogue at one station and the progress closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        server.Route("/upd.db", c.response);
        updater->UpdateRadioStations();
        EXPECT_EQ(host.messages, Messages{c.message});
        EXPECT_EQ(settings->ReadInteger("DatabaseVersion", 0), 2);
        EXPECT_EQ(catalogue->StationCount(), 1);
        EXPECT_FALSE(host.progressShown);
        server.ReleaseStalls();
    }
    EXPECT_TRUE(fs::exists(folder + kUpdateTempFile));  // left by the refused file

    // The next start of the program removes it; so does the next update before downloading.
    updater.reset();
    UseServer("127.0.0.1:" + std::to_string(server.Port()));
    // A fresh updater removes the file left by the refused download.
    updater->RemoveStaleTempFile();
    EXPECT_FALSE(fs::exists(folder + kUpdateTempFile));
}

TEST_F(UpdaterTest, FirstActivationOffersOnlyWithAutoUpdate) {
    ServeVersion("006\r\n002\r\n");
    ServeCatalogue({MakeStation(1, "New", "http://n/1")});
    // Without AutoUpdate the activation sends no request at all.
    updater->OfferUpdateOnActivation();
    EXPECT_EQ(server.RequestCount(), 0u);

    settings->WriteBool("AutoUpdate", true);
    updater->OfferUpdateOnActivation();  // answered No
    const std::string offer = "ask: Radio Station's database update is avalaible.\rWould you like to update now?";
    EXPECT_EQ(host.messages, Messages{offer});
    // Answering No merges nothing.
    EXPECT_EQ(catalogue->StationCount(), 0);

    host.answerYes = true;
    updater->OfferUpdateOnActivation();
    // Each activation asks again; only the answer Yes leads to the merge and the success message.
    EXPECT_EQ(host.messages, (Messages{offer, offer, Updated(1)}));
    EXPECT_EQ(settings->ReadInteger("DatabaseVersion", 0), 6);
}

TEST_F(UpdaterTest, CommandsDoNotReEnterWhileARequestRuns) {
    ServeVersion("006\r\n002\r\n");
    // The updater hands its request to the host's RunRequest; this host calls the updater's
    // commands from inside it before running the request, as a click during the request would.
    struct ReenteringHost : RecordingHost {
        CatalogueUpdater* updater = nullptr;
        int inner = -2;
        void RunRequest(const std::function<void()>& request) override {
            // The updater counts as busy while its request runs.
            EXPECT_TRUE(updater->Busy());
            inner = updater->NeedUpdate();  // as a click handled while the request runs
            updater->UpdateRadioStations();
            request();
        }
    } reentering;
    // A separate updater is built here so that its host is the re-entering one.
    CatalogueUpdater guarded(*settings, *catalogue, http, reentering, folder, BlackListOf(blackList), options);
    reentering.updater = &guarded;
    EXPECT_EQ(guarded.NeedUpdate(), 6);
    // The inner NeedUpdate returned -1 without asking the server, and the inner
    // UpdateRadioStations showed no message.
    EXPECT_EQ(reentering.inner, -1);
    EXPECT_TRUE(reentering.messages.empty());
    // Only the outer request reached the server.
    EXPECT_EQ(server.RequestCount(), 1u);
    // The busy flag is cleared once the request is over.
    EXPECT_FALSE(guarded.Busy());
}

}  // namespace
}  // namespace wt::test
