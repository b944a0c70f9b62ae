// SPDX-License-Identifier: GPL-3.0-or-later
// The whole update against a real web server: nginx on 127.0.0.1 serving the version file and
// the catalogue that the catalogue tool publishes.
#include "NginxServer.h"
#include "UpdateFixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <filesystem>

namespace wt::test {
namespace {

namespace fs = std::filesystem;

class NginxUpdateTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        // When nginx is missing, the skip comes after the base SetUp, so the base TearDown still
        // removes the temporary folder; nginx is then left null.
        if (NginxServer::Binary().empty()) GTEST_SKIP() << "nginx is not installed (Debian package nginx-light)";
        fs::create_directories(folder + "www");
        // The server is only constructed here; each test publishes into the www folder first and
        // calls Start itself.
        nginx = std::make_unique<NginxServer>(folder + "www", folder + "nginx");
    }
    void TearDown() override {
        // Stops nginx before the base TearDown deletes the folder it serves from and keeps its
        // work files in.
        nginx.reset();
        UpdateFixture::TearDown();
    }
    // Publishes stations as catalogue version catalogueVersion with the catalogue tool, or, in a
    // build without the tool, writes the same two files directly.
    void Publish(const std::vector<StationRecord>& stations, int catalogueVersion, int programVersion) {
        // The source folder is emptied on every call, so the published catalogue holds exactly the
        // stations given and nothing from an earlier Publish.
        const std::string source = folder + "source/";
        fs::remove_all(source);
        fs::create_directories(source);
        {
            // The inner scope closes and destroys the catalogue before its data.db is copied or
            // handed to the tool.
            StationCatalogue published(source);
            published.Open();
            for (const StationRecord& s : stations) published.AddStation(s);
            published.Close();
        }
        const std::string www = folder + "www/";
        // An empty tool path marks a build without the catalogue tool.
        if (std::string(WAVETRAP_CATALOGUE_TOOL).empty()) {
            std::cout << "[ NOTE     ] catalogue tool not built: writing upd.db and upd.txt directly\n";
            fs::copy_file(source + "data.db", www + "upd.db", fs::copy_options::overwrite_existing);
            char text[32];
            // For example, catalogueVersion 7 and programVersion 2 give "007\r\n002\r\n": two
            // zero-padded three-digit lines, the layout the updater reads by position.
            std::snprintf(text, sizeof text, "%03d\r\n%03d\r\n", catalogueVersion, programVersion);
            // Binary mode writes the CR LF pairs exactly as formatted.
            std::ofstream(www + "upd.txt", std::ios::binary) << text;
            return;
        }
        // The tool's stdout and stderr go to publish.log, so a failing run can show its output in
        // the assertion message.
        const std::string command = std::string(WAVETRAP_CATALOGUE_TOOL) + " " + source + "data.db publish " + www +
                                    " --catalogue-version " + std::to_string(catalogueVersion) +
                                    " --program-version " + std::to_string(programVersion) + " > " + folder +
                                    "publish.log 2>&1";
        // A fatal assertion here returns only from Publish, which is why the test wraps each call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << ReadFileBytes(folder + "publish.log");
    }

    std::unique_ptr<NginxServer> nginx;
};

TEST_F(NginxUpdateTest, PublishedUpdateIsOfferedDownloadedAndMerged) {
    catalogue->AddStation(MakeStation(0, "Mine", "http://mine/1", 128, "Talk"));
    // "Mine again" has the same URL as the local "Mine", so the merge skips it; the other three
    // stations are new.
    ASSERT_NO_FATAL_FAILURE(Publish({MakeStation(1, "Mine again", "http://mine/1", 128, "Talk"), MakeStation(2, "Jazz One", "http://j/1", 96, "Jazz"),
             MakeStation(3, "Jazz Two", "http://j/2", 160, "Jazz"), MakeStation(4, "Metal", "http://m/1", 192, "Metal")},
            7, 2));
    std::string error;
    ASSERT_TRUE(nginx->Start(&error)) << error;
    // The updater is built only now, pointing at nginx's address rather than the one SetUp left
    // unset.
    UseServer(nginx->HostAndPort());
    settings->WriteBool("AutoUpdate", true);
    host.answerYes = true;

    updater->NeedWTUpdate();  // program version 2: nothing to offer
    // The version file was fetched from nginx without trouble, so not even an error is shown.
    EXPECT_TRUE(host.messages.empty());
    // AutoUpdate is on and catalogue version 7 is above the installed 0, so the offer is asked,
    // accepted through answerYes, and the download and merge run within this one call.
    updater->OfferUpdateOnActivation();

    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0], "ask: Radio Station's database update is avalaible.\rWould you like to update now?");
    // Four stations: the local "Mine" plus the three new ones; "Mine again" was dropped for its
    // known URL.
    EXPECT_EQ(host.messages[1], "info: Radio stations database has been updated.\rYou have now 4 radio stations.");
    EXPECT_EQ(settings->ReadInteger("DatabaseVersion", 0), 7);
    EXPECT_EQ(host.genreReloads, 1);
    // The progress maximum counts every station in the published file, including the skipped one.
    EXPECT_EQ(host.progressMax, 4);
    EXPECT_EQ(catalogue->Genres(), (std::vector<std::string>{"Jazz", "Metal", "Talk"}));
    const std::vector<StationRecord> all = Stations();
    ASSERT_EQ(all.size(), 4u);
    // The local station holds ID 1, so new stations are numbered from 2 on, whatever IDs they had
    // when published.
    EXPECT_EQ(all[1].ID, 2);
    EXPECT_EQ(all[1].Title, "Jazz One");
    EXPECT_EQ(all[3].URL, "http://m/1");
    // A successful merge leaves no temporary download behind.
    EXPECT_FALSE(fs::exists(folder + kUpdateTempFile));

    host.messages.clear();
    // The installed version is now 7, the same as the served one, so nothing is downloaded.
    updater->UpdateRadioStations();  // the same version again: nothing newer
    EXPECT_EQ(host.messages, std::vector<std::string>{"info: There is no update avalaible at this moment."});
}

}  // namespace
}  // namespace wt::test
