// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/UpdateServer.h"

#include "net/HttpClient.h"
#include "settings/zIniData.h"

namespace wt {

std::string ServerUrl(std::string_view hostSetting, std::string_view path) {
    std::string base(hostSetting);
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Trailing slashes are dropped before the scheme check, so "host:8080/" with path "/x" ends in
    // "host:8080/x" rather than with a doubled slash.
    if (!net::IsHttpUrl(base)) base = "http://" + base;
    return base + std::string(path);
}

// The setting's text; its default when it is unset or empty.
static std::string Setting(TzIniData& settings, const char* name) {
    const char* fallback = setting::DefaultText(name);
    std::string value = settings.ReadString(name, fallback);
    // A stored empty value also falls back to the default, so clearing the field cannot replace a
    // non-empty default with nothing.
    return value.empty() ? fallback : value;
}

bool HasUpdateServer(TzIniData& settings) { return !Setting(settings, setting::kUpdateServer).empty(); }

std::string UpdateServerUrl(TzIniData& settings, std::string_view path) {
    return ServerUrl(Setting(settings, setting::kUpdateServer), path);
}

std::string ProductSiteUrl(TzIniData& settings) { return ServerUrl(Setting(settings, setting::kProductSite), "/"); }

}  // namespace wt
