// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A station's stream title as the desktop's media controls show it: "Artist - Title" split at
// its first " - ". A title without one is all title.
#include <QString>

namespace wt::ui {

struct TrackTitle {
    QString artist;
    QString title;
};

TrackTitle SplitStreamTitle(const QString& streamTitle);

}  // namespace wt::ui
