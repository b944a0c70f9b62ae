// SPDX-License-Identifier: GPL-3.0-or-later
// The wish list dialog on a real settings file, with the searches it starts and stops recorded.
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "ui/wishes/WishListDialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

namespace {

using wt::ui::TForm7;

// The dialog fills wishList and newWishes from the settings file, and running shows which searches
// the dialog has started or stopped through its control callbacks.
struct WishDialogFixture : ::testing::Test {
    wt::test::TempFolder folder;
    wt::test::ScriptedDialogs dialogs;
    // folder is declared first, so it exists when settings is built with its path, because members
    // are built in declaration order.
    wt::TzIniData settings{"cfg.dat", false, folder.Path()};
    std::vector<std::string> wishList, newWishes, running;

    // The callbacks capture this, so the fixture has to outlive the dialog.
    std::unique_ptr<TForm7> Open() {
        wt::ui::WishSearchControl control;
        control.AddWish = [this](const std::string& w) { running.push_back(w); };
        control.RemoveWish = [this](const std::string& w) { std::erase(running, w); };
        control.StopAllWishes = [this] { running.clear(); };
        return std::make_unique<TForm7>(nullptr, dialogs, settings, wishList, newWishes, control);
    }
};

TEST_F(WishDialogFixture, AddRefusesCaseInsensitiveDuplicatesAndDoneRestartsEverySearchOnce) {
    settings.WriteStrings("Wishes", {"beatles"});
    running = {"beatles"};
    auto dialog = Open();
    EXPECT_EQ(wishList, std::vector<std::string>{"beatles"});
    // Remove is off while no row is selected; Clear all is on while there is a wish.
    EXPECT_FALSE(dialog->TeButton16->isEnabled());
    EXPECT_TRUE(dialog->TeButton19->isEnabled());

    dialogs.InputNext(QString("BEATLES"));
    dialog->TeButton17Click();
    // The first dialog shown is the input prompt with the Wish-Lists caption, the second the
    // duplicate message, so the duplicate check ignores case.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "A Wish already exists with such string");
    EXPECT_EQ(dialogs.shown[0].caption, "Wish-Lists");

    dialogs.InputNext(QString("madonna"));
    dialog->TeButton17Click();
    dialogs.InputNext(std::nullopt);  // cancelled: nothing changes
    dialog->TeButton17Click();
    EXPECT_EQ(settings.ReadString("Wishes", ""), "beatles\r\nmadonna\r\n");
    EXPECT_EQ(newWishes, std::vector<std::string>{"madonna"});
    // A new wish is saved at once and listed in newWishes, but its search starts only when Done is
    // pressed.
    EXPECT_EQ(running, std::vector<std::string>{"beatles"});  // not searched before Done

    // Done starts a search for each wish in newWishes, then empties it.
    dialog->TeButton18Click();
    EXPECT_EQ(running, (std::vector<std::string>{"beatles", "madonna"}));
    EXPECT_TRUE(newWishes.empty());
}

TEST_F(WishDialogFixture, RemovingTheLastWishDropsTheSettingAndClearAllAsksFirst) {
    settings.WriteStrings("Wishes", {"one", "two"});
    running = {"one", "two"};
    auto dialog = Open();
    dialog->TeListBox3->setCurrentRow(0);
    EXPECT_TRUE(dialog->TeButton16->isEnabled());
    // Remove stops that wish's search at once, unlike Clear all, whose searches stop only at Done.
    dialog->TeButton16Click();
    EXPECT_EQ(running, std::vector<std::string>{"two"});
    EXPECT_EQ(settings.ReadString("Wishes", ""), "two\r\n");

    dialogs.AnswerNo();
    dialog->TeButton19Click();
    EXPECT_EQ(wishList, std::vector<std::string>{"two"});
    dialogs.AnswerYes();
    dialog->TeButton19Click();
    // Clearing the last wish removes the Wishes setting altogether.
    EXPECT_FALSE(settings.ValueExists("Wishes"));
    EXPECT_TRUE(wishList.empty());
    EXPECT_FALSE(dialog->TeButton19->isEnabled());
    EXPECT_EQ(running, std::vector<std::string>{"two"});  // searches go on until Done
    dialog->TeButton18Click();
    EXPECT_TRUE(running.empty());
}

}  // namespace
