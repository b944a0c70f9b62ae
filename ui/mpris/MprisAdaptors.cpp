// SPDX-License-Identifier: GPL-3.0-or-later
#include "MprisAdaptors.h"

#include "MprisService.h"

#include "texts/UserTexts.h"

namespace wt::ui {

namespace {
// An empty std::function is skipped, so a control the window has not set is a no-op.
void Run(const std::function<void()>& control) {
    if (control) control();
}
}  // namespace

MprisRootAdaptor::MprisRootAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

QString MprisRootAdaptor::Identity() const { return QString::fromUtf8(texts::kProgramName); }

// A fixed desktop entry name, independent of the translated program name returned by Identity.
QString MprisRootAdaptor::DesktopEntry() const { return QStringLiteral("wavetrap"); }

void MprisRootAdaptor::Raise() { Run(service_->Controls().raise); }

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

QString MprisPlayerAdaptor::PlaybackStatus() const { return service_->PlaybackStatus(); }

QVariantMap MprisPlayerAdaptor::Metadata() const { return service_->Metadata(); }

void MprisPlayerAdaptor::Play() { Run(service_->Controls().play); }

// Play and Stop go to the window's play and stop controls; Pause uses stop as well.
void MprisPlayerAdaptor::Pause() { Run(service_->Controls().stop); }

// Toggles by the service's playing state: playing stops, anything else plays.
void MprisPlayerAdaptor::PlayPause() {
    if (service_->Playing())
        Run(service_->Controls().stop);
    else
        Run(service_->Controls().play);
}

void MprisPlayerAdaptor::Stop() { Run(service_->Controls().stop); }

}  // namespace wt::ui
