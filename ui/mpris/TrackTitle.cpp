// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackTitle.h"

namespace wt::ui {

// Trims the text and splits it at the first " - " into a trimmed artist and title; with no
// separator, or nothing after it, the whole text (or the artist part) becomes the title.
TrackTitle SplitStreamTitle(const QString& streamTitle) {
    const QString text = streamTitle.trimmed();
    const int dash = text.indexOf(QLatin1String(" - "));
    if (dash <= 0) return {QString(), text};
    const QString artist = text.left(dash).trimmed();
    const QString title = text.mid(dash + 3).trimmed();
    if (title.isEmpty()) return {QString(), artist};
    return {artist, title};
}

}  // namespace wt::ui
