// SPDX-License-Identifier: GPL-3.0-or-later
// Run with LANGUAGE=de (CMakeLists.txt): the table's texts come from the German catalogue,
// plain ones and those with values and counts in them; a text the catalogue lacks stays English.
#include <gtest/gtest.h>

#include "texts/UserTexts.h"

namespace {

using namespace wt::texts;

TEST(GermanTexts, TheTableSpeaksGerman) {
    const std::pair<std::string, std::string> cases[] = {
        {kCancel, "Abbrechen"},
        {kManageGenres, "Genres verwalten"},
        {kNowPlaying, "Es läuft:"},
        {FoundStations(1), "1 Sender gefunden."},
        {AddedSome(1, 3), "1 von 3 Sendern hinzugefügt."},
        {AddedSome(1, 1), "1 von 1 Sender hinzugefügt."},
        {SourceStreams("Statusseiten", 2), "Statusseiten: 2 Streams"},
        {CouldNotConnect("Connection refused", "http://127.0.0.1:9/"),
         "Verbindung nicht möglich: Connection refused (http://127.0.0.1:9/)"},
        {CannotRename("/a/x", "/a/y", "Permission denied"), "„/a/x“ kann nicht in „/a/y“ umbenannt werden. Permission denied"},
        {Tr("A text no catalogue holds"), "A text no catalogue holds"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

}  // namespace
