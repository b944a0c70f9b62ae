// SPDX-License-Identifier: GPL-3.0-or-later
#include "AdvertStrip.h"

#include "net/HttpClient.h"
#include "platform/TextEncoding.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBrowser>

namespace wt::ui {

namespace {
// Used by the worker's HTTP client; a page is capped at 256 KiB.
constexpr long kConnectTimeoutMs = 4000;
constexpr long kTotalTimeoutMs = 15000;
constexpr std::size_t kMaxPageBytes = 256 * 1024;
}  // namespace

// The scheme is compared case-insensitively, and only http and https with a host pass; mailto: and
// file: addresses are refused.
bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

AdvertStrip::AdvertStrip(QWidget* parent)
    : QFrame(parent), browser_(new QTextBrowser(this)) {
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->setOpenLinks(false);
    browser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The browser sits as a 1x1 box above the top edge until a page is shown; Reload puts it back
    // there.
    browser_->setGeometry(15, -15, 1, 1);
    connect(browser_, &QTextBrowser::anchorClicked, this, &AdvertStrip::LinkActivated);
    openLink_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    net::HttpOptions options;
    options.connectTimeoutMs = kConnectTimeoutMs;
    options.totalTimeoutMs = kTotalTimeoutMs;
    http_ = std::make_unique<net::HttpClient>(options);
    // Started last, because WorkerLoop uses http_; it sleeps until the first Request.
    worker_ = std::thread([this] { WorkerLoop(); });
}

AdvertStrip::~AdvertStrip() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // Cancelling the running Get keeps join from waiting out a fetch of up to 15 seconds.
    http_->Cancel();
    wake_.notify_all();
    worker_.join();
}

void AdvertStrip::Reload() {
    browser_->setGeometry(15, -15, 1, 1);
    Request();
}

void AdvertStrip::Navigate() { Request(); }

// Each call bumps the generation and replaces the URL, so several requests before the worker wakes
// collapse into one fetch of the last URL. Without a pageUrl_ callback the URL is empty and
// nothing is fetched.
void AdvertStrip::Request() {
    std::string url = pageUrl_ ? pageUrl_().toStdString() : std::string();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++requested_;
        requestedUrl_ = url;
    }
    wake_.notify_all();
}

void AdvertStrip::WorkerLoop() {
    // The generation last taken; the worker waits while it equals requested_.
    std::uint64_t fetched = 0;
    for (;;) {
        std::string url;
        std::uint64_t generation;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || requested_ != fetched; });
            if (stopping_) return;
            generation = requested_;
            url = requestedUrl_;
        }
        // Taken before fetching, so a Request arriving during the fetch causes one more pass.
        fetched = generation;
        std::string body;
        bool ok = !url.empty();
        if (ok) {
            try {
                http_->Get(url, [&](std::string_view bytes) {
                    // A chunk that would take the body past kMaxPageBytes is refused and not
                    // appended.
                    if (body.size() + bytes.size() > kMaxPageBytes) return false;
                    body.append(bytes);
                    return true;
                });
            } catch (const std::exception&) {
                ok = false;  // a page that never arrives leaves the strip empty
            }
        }
        // An empty URL or a failed fetch posts nothing, and the strip keeps whatever it shows.
        if (!ok) continue;
        QString html = QString::fromStdString(DecodeText(body));
        // The queued call runs on the strip's thread; the QPointer skips it if the strip is
        // already gone.
        QPointer<AdvertStrip> self(this);
        QMetaObject::invokeMethod(
            this, [self, generation, html] { if (self) self->Show(generation, html); },
            Qt::QueuedConnection);
    }
}

void AdvertStrip::Show(std::uint64_t generation, const QString& html) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // With requests 3 and 4 made while page 3 was fetched, Show(3) is dropped and the worker
        // fetches again for 4.
        if (generation != requested_) return;  // a newer reload is on its way
    }
    browser_->setHtml(html);
    browser_->setGeometry(15, -15, kLoadedWidth, kLoadedHeight);
    // Counts pages actually shown, not requests.
    ++completed_;
    emit DocumentComplete();
}

void AdvertStrip::LinkActivated(const QUrl& url) {
    // The page asked for a new window: the desktop's browser opens it, and the strip reloads.
    Reload();
    // Every clicked link reloads the strip; only web addresses are passed to the opener.
    if (openLink_ && IsWebAddress(url)) openLink_(url);
}

void AdvertStrip::mousePressEvent(QMouseEvent* event) {
    // A left click refetches the page but, unlike Reload, leaves the browser at its current size.
    if (event->button() == Qt::LeftButton) Navigate();
    QFrame::mousePressEvent(event);
}

}  // namespace wt::ui
