// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/UrlHost.h"

#include <curl/curl.h>

namespace wt::net {

// Parses url with libcurl's URL API and copies out the host part; a failure to allocate, parse or
// extract the host leaves the result empty.
std::string UrlHost(const std::string& url) {
    std::string host;
    CURLU* parsed = curl_url();
    char* part = nullptr;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    }
    curl_url_cleanup(parsed);
    return host;
}

}  // namespace wt::net
