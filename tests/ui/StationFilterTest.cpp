// SPDX-License-Identifier: GPL-3.0-or-later
// The station filter: which rows a typed text leaves, and what it does to hidden rows.
#include "NetListItem.h"
#include "StationFilter.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

namespace wt::ui {
namespace {

TEST(StationFilter, ARowMatchesWhenItsTitleGenreOrAddressHoldsEveryWord) {
    const QString key = StationSearchKey("Radio Paradise", "Eclectic Rock", "http://stream.example/rp-mp3");
    struct Case {
        const char* filter;
        bool matches;
    } cases[] = {
        {"", true},                  // no words: everything
        {"   ", true},
        {"paradise", true},          // letter case ignored
        {"ECLECTIC", true},          // the genre
        {"rp-mp3", true},            // the address
        {"radio rock", true},        // words from two parts, any order
        {"rock  radio", true},
        {"radio jazz", false},       // every word must be there
        {"paradise eclectic", true},
        {"paradiseeclectic", false}, // no match across two parts
        {"diseEc", false},
        {"jazz", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilter(key, FilterWords(QString::fromUtf8(c.filter))), c.matches) << c.filter;
    // Letters outside ASCII fold too.
    EXPECT_TRUE(MatchesFilter(StationSearchKey("Ökoradio", "", ""), FilterWords("ÖKO")));
}

TEST(StationFilter, HiddenRowsAreUnselectedAndComeBackWhenTheTextIsCleared) {
    QTreeWidget list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto add = [&](const char* title, const char* genre) {
        auto* row = new TNetListItem(&list, {QString::fromUtf8(title)});
        row->SearchKey = StationSearchKey(row->text(0), QString::fromUtf8(genre), "http://127.0.0.1/");
        return row;
    };
    TNetListItem* rock = add("Rock FM", "Rock");
    TNetListItem* jazz = add("Jazz Cafe", "Jazz");
    rock->setSelected(true);
    jazz->setSelected(true);

    ApplyStationFilter(&list, "jazz");
    EXPECT_TRUE(rock->isHidden());
    EXPECT_FALSE(rock->isSelected()) << "a command must not act on a row the user cannot see";
    EXPECT_FALSE(jazz->isHidden());
    EXPECT_TRUE(jazz->isSelected());

    ApplyStationFilter(&list, "");
    EXPECT_FALSE(rock->isHidden());
    EXPECT_FALSE(jazz->isHidden());
}

}  // namespace
}  // namespace wt::ui
