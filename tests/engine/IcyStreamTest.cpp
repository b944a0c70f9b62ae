// SPDX-License-Identifier: GPL-3.0-or-later
// The stream receiver's transfer set-up, shared with the HTTP client: the schemes it takes,
// the proxy it is given, error statuses, and handlers' exceptions kept out of libcurl's frames.
#include "IcyTestServer.h"
#include "LoopbackHttpServer.h"
#include "engine/IcyStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace wt {
namespace {

using test::IcyTestServer;

// Receives until the first audio arrives, then stops.
IcyStreamOutcome ReceiveSomeAudio(const std::string& url, std::string& audio) {
    IcyStreamHandlers handlers;
    handlers.onAudio = [&](const char* data, std::size_t size) { audio.append(data, size); };
    handlers.stopRequested = [&] { return !audio.empty(); };
    IcyStreamOptions options;
    options.connectTimeoutMs = 2000;
    return ReceiveIcyStream(url, handlers, options);
}

TEST(IcyStream, OnlyHttpAndHttpsAddressesAreOpened) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        std::string audio;
        EXPECT_EQ(ReceiveSomeAudio(url, audio).result, IcyStreamResult::BadUrl) << url;
        EXPECT_TRUE(audio.empty());
    }
}

// Behind a mandatory proxy nothing connects unless the proxy the environment names is used.
TEST(IcyStream, TheProxyOfTheEnvironmentIsUsed) {
    test::LoopbackHttpServer proxy;
    proxy.SetHandler([](const test::RecordedRequest&) { return test::ScriptedResponse::Ok("audio bytes", "audio/mpeg"); });
    IcyTestServer station({{"One", 3}});
    ::setenv("http_proxy", proxy.Url("").c_str(), 1);
    std::string viaProxy;
    // The proxy resolves the station's host; the test never does.
    const IcyStreamOutcome proxied = ReceiveSomeAudio("http://radio.invalid/stream", viaProxy);
    ::setenv("no_proxy", "127.0.0.1", 1);  // a host no_proxy names is asked directly
    std::string direct;
    const IcyStreamOutcome bypassed = ReceiveSomeAudio(station.Url(), direct);
    ::unsetenv("http_proxy");
    ::unsetenv("no_proxy");
    EXPECT_EQ(proxied.result, IcyStreamResult::Stopped) << proxied.reason;
    EXPECT_EQ(viaProxy, "audio bytes");
    EXPECT_EQ(bypassed.result, IcyStreamResult::Stopped) << bypassed.reason;
    EXPECT_FALSE(direct.empty());
    ASSERT_EQ(proxy.RequestCount(), 1u);
    EXPECT_EQ(proxy.Requests()[0].target, "http://radio.invalid/stream");
}

TEST(IcyStream, AnErrorStatusIsReportedWithOrWithoutABody) {
    test::LoopbackHttpServer server;
    server.Route("/empty404", test::ScriptedResponse::Status(404, "Not Found"));
    server.Route("/empty500", test::ScriptedResponse::Status(500, "Internal Server Error"));
    server.Route("/page404", test::ScriptedResponse::Status(404, "Not Found", "<html>gone</html>"));
    for (const auto& [path, reason] : {std::pair{"/empty404", "HTTP status 404"}, std::pair{"/empty500", "HTTP status 500"},
                                       std::pair{"/page404", "HTTP status 404"}}) {
        SCOPED_TRACE(path);
        std::string audio;
        const IcyStreamOutcome outcome = ReceiveSomeAudio(server.Url(path), audio);
        EXPECT_EQ(outcome.result, IcyStreamResult::ConnectFailed);
        EXPECT_EQ(outcome.reason, reason);
        EXPECT_TRUE(audio.empty());
    }
}

TEST(IcyStream, AHandlersExceptionEndsTheTransferAndReachesTheCaller) {
    IcyTestServer station({{"One", 50}}, 2048, 20);
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    for (int where = 0; where < 3; ++where) {
        SCOPED_TRACE(where);
        IcyStreamHandlers handlers;
        int ticks = 0;
        handlers.onConnected = [&](const std::string&) { if (where == 0) throw Failure("connected"); };
        handlers.onAudio = [&](const char*, std::size_t) { if (where == 1) throw Failure("audio"); };
        handlers.onTick = [&] { if (where == 2 && ++ticks > 1) throw Failure("tick"); };
        EXPECT_THROW(ReceiveIcyStream(station.Url(), handlers), Failure);
    }
}

}  // namespace
}  // namespace wt
