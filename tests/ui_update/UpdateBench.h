// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an update test stands on: a temporary program folder with its settings store and
// station catalogue, an HTTP client, an empty black list, and a loopback update server that
// the settings name. Each test routes the server and makes its controller.
#include "LoopbackHttpServer.h"
#include "TempFolder.h"
#include "catalogue/StationCatalogue.h"
#include "net/HttpClient.h"
#include "settings/zIniData.h"
#include "update/UpdateServer.h"

#include <string>
#include <vector>

namespace wt::test {

struct UpdateBench {
    UpdateBench() : folder(temp.Path()), catalogue(folder) {
        settings.SetFileName(folder + "cfg.dat");
        settings.WriteString(setting::kUpdateServer, "127.0.0.1:" + std::to_string(server.Port()));
        catalogue.Open();
    }

    TempFolder temp;
    std::string folder;
    TzIniData settings;
    StationCatalogue catalogue;
    net::HttpClient http;
    std::vector<std::string> blackList;
    LoopbackHttpServer server;
};

}  // namespace wt::test
