// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpdateFixture.h"

#include "update/UpdateServer.h"

#include <fstream>
#include <sstream>

namespace wt::test {

std::string ReadFileBytes(const std::string& path) {
    // Binary mode keeps CR LF bytes as they are, so served bodies match the file byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

StationRecord MakeStation(int id, std::string title, std::string url, int bitRate, std::string genre) {
    StationRecord s;
    s.ID = id;
    s.Title = std::move(title);
    s.URL = std::move(url);
    // The bit rate is narrowed to 16 bits to fit the record's field.
    s.BitRate = static_cast<std::int16_t>(bitRate);
    s.Genre = std::move(genre);
    return s;
}

void UpdateFixture::SetUp() {
    // mkdtemp fills in the XXXXXX in place, so each test gets its own new folder; the trailing '/'
    // lets paths be built by concatenation.
    char pattern[] = "/tmp/wt_update_XXXXXX";
    folder = std::string(::mkdtemp(pattern)) + "/";
    settings = std::make_unique<TzIniData>();
    // The settings file sits inside the test folder, so it disappears with the folder.
    settings->SetFileName(folder + "cfg.dat");

    catalogue = std::make_unique<StationCatalogue>(folder);
    catalogue->Open();
    // The stall cases in UpdaterTest depend on this timeout to end a stalled request.
    options.stallTimeoutMs = 800;
}

void UpdateFixture::TearDown() {
    // The updater is built over the settings and the catalogue, so it is released before them; the
    // folder is deleted last.
    updater.reset();
    catalogue.reset();
    settings.reset();
    std::filesystem::remove_all(folder);
}

void UpdateFixture::UseServer(const std::string& serverHost) {
    settings->WriteString(setting::kUpdateServer, serverHost);
    settings->WriteString(setting::kProductSite, "site.test");
    updater = std::make_unique<CatalogueUpdater>(*settings, *catalogue, http, host, folder, BlackListOf(blackList), options);
}

std::vector<StationRecord> UpdateFixture::Stations() {
    std::vector<StationRecord> all;
    // Stations come back in the order ForEachStation visits them, which the tests index into.
    catalogue->ForEachStation([&](const StationRecord& s) { all.push_back(s); });
    return all;
}

}  // namespace wt::test
