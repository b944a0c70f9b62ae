// SPDX-License-Identifier: GPL-3.0-or-later
// Stream titles split into artist and title for the desktop's media controls.
#include "ui/mpris/TrackTitle.h"

#include <gtest/gtest.h>

namespace wt::ui {
namespace {

TEST(TrackTitle, SplitsAtTheFirstSpacedDash) {
    struct Case {
        const char* stream;
        const char* artist;
        const char* title;
    } cases[] = {
        {"The Artist - The Song", "The Artist", "The Song"},
        {"  The Artist  -  The Song  ", "The Artist", "The Song"},
        {"AC-DC - Back in Black", "AC-DC", "Back in Black"},          // a dash inside a name
        {"Artist - Song - Live Version", "Artist", "Song - Live Version"},
        {"Just A Title", "", "Just A Title"},
        {"- Starts With A Dash", "", "- Starts With A Dash"},
        {"Ends With A Dash - ", "", "Ends With A Dash -"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const TrackTitle got = SplitStreamTitle(QString::fromUtf8(c.stream));
        EXPECT_EQ(got.artist, QString::fromUtf8(c.artist)) << c.stream;
        EXPECT_EQ(got.title, QString::fromUtf8(c.title)) << c.stream;
    }
}

}  // namespace
}  // namespace wt::ui
