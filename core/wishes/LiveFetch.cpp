// SPDX-License-Identifier: GPL-3.0-or-later
#include "wishes/LiveFetch.h"

#include <algorithm>

namespace wt {

LiveFetchResult FetchLive(const net::HttpClient& client, const std::string& url,
                          const std::vector<std::string>& headers, std::size_t maxBytes, long timeoutMs,
                          const AbortCheck& abort) {
    LiveFetchResult result;
    net::HttpOptions options;
    // Each of the connect and stall limits is the smaller of timeoutMs and its directory constant,
    // so neither can outlast the whole request.
    options.connectTimeoutMs = std::min<long>(timeoutMs, kDirectoryConnectTimeoutMs);
    options.totalTimeoutMs = timeoutMs;
    options.stallTimeoutMs = std::min<long>(timeoutMs, kDirectoryStallTimeoutMs);
    options.headers = headers;
    options.acceptCookies = false;
    options.abort = abort;
    bool cut = false;
    try {
        const net::HttpResponseHead head = client.Get(
            url,
            [&](std::string_view bytes) {
                // The append is cut to room, so the body never passes maxBytes. For example, with
                // maxBytes 10, a body of 8 and a chunk of 2, room is 2: both bytes are kept, cut
                // becomes true and the transfer stops. Exactly reaching the limit also counts as
                // cut.
                const std::size_t room = maxBytes - result.body.size();
                result.body.append(bytes.substr(0, room));
                cut = bytes.size() >= room;
                return !cut;
            },
            options, [&](const net::HttpResponseHead& h) { result.lastModified = h.Header("Last-Modified"); });
        result.status = head.status;
        // Here ok means only that Get returned without throwing. Callers read status, as the
        // listing source does for 304.
        result.ok = true;
    } catch (const net::HttpError& error) {
        result.status = error.Status();
        // Stopping at the size limit is ours, not a failure; anything else is.
        result.ok = cut && error.Kind() == net::HttpErrorKind::Cancelled && !(abort && abort());
        if (result.ok) result.status = 200;
        if (!result.ok) result.body.clear();
    }
    return result;
}

}  // namespace wt
