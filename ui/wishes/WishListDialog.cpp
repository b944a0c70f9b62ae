// SPDX-License-Identifier: GPL-3.0-or-later
#include "WishListDialog.h"

#include "ButtonNames.h"

#include "platform/StringList.h"
#include "settings/SettingNames.h"
#include "texts/UserTexts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace wt::ui {

// The split is on runs of CR and LF characters, so a Windows line ending or several blank lines
// count as one break, and trimming then drops lines that held only spaces. For example, "  Song A
// \r\n\r\n  \nSong B" yields "Song A" and "Song B".
std::vector<std::string> WishLines(const QString& text) {
    std::vector<std::string> lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")))) {
        const QString wish = line.trimmed();
        if (!wish.isEmpty()) lines.push_back(wish.toStdString());
    }
    return lines;
}

// wishList and newWishes are the caller's own vectors, which this dialog edits in place. searches
// is moved in, and any of its callbacks may be empty.
TForm7::TForm7(QWidget* parent, UserDialogs& dialogs, TzIniData& settings, std::vector<std::string>& wishList,
               std::vector<std::string>& newWishes, WishSearchControl searches)
    : QDialog(parent),
      dialogs_(dialogs),
      settings_(settings),
      wishList_(wishList),
      newWishes_(newWishes),
      searches_(std::move(searches)) {
    setWindowTitle(texts::kManageWishList);
    setFixedSize(362, 312);
    panel_ = new QWidget(this);
    panel_->setGeometry(0, 0, 362, 312);
    TeListBox3 = new QListWidget(panel_);
    TeListBox3->setGeometry(0, 0, 240, 238);
    lLastMatch = new QLabel(panel_);
    lLastMatch->setGeometry(4, 240, 234, 70);
    lLastMatch->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lLastMatch->setWordWrap(true);
    lLastMatch->setAccessibleName(QString::fromUtf8(texts::kLastMatchName));
    // Each button goes in the column right of the 240-pixel list (x = 248), is 103×25 and sits at
    // the given top. Its parent is panel_, so Qt deletes it with the dialog.
    auto button = [this](const char* text, int top) {
        auto* b = new QPushButton(text, panel_);
        b->setGeometry(240 + 8, top, 103, 25);
        return b;
    };
    TeButton17 = button(texts::kAdd, 14);
    TeButton16 = button(texts::kRemove, 46);
    TeButton19 = button(texts::kClearAll, 79);
    TeButton18 = button(texts::kDone, 110);
    // The tab order runs Add, Remove, Done, Clear All, which is not the top-to-bottom order on
    // screen (Clear All at 79 sits above Done at 110).
    setTabOrder(TeButton17, TeButton16);
    setTabOrder(TeButton16, TeButton18);
    setTabOrder(TeButton18, TeButton19);
    // Being the default button, Done also handles Enter.
    TeButton18->setDefault(true);
    NameButtonsByCaption(this);
    connect(TeListBox3, &QListWidget::itemSelectionChanged, this, [this] { TeListBox3Click(); });
    connect(TeButton17, &QPushButton::clicked, this, [this] { TeButton17Click(); });
    connect(TeButton16, &QPushButton::clicked, this, [this] { TeButton16Click(); });
    connect(TeButton19, &QPushButton::clicked, this, [this] { TeButton19Click(); });
    connect(TeButton18, &QPushButton::clicked, this, [this] { TeButton18Click(); });
    // Loading here also overwrites the caller's wishList with whatever the setting holds.
    ReloadWishesListBox();
}

void TForm7::ReloadWishesListBox() {
    // The "Wishes" setting is the source of truth: wishList_ is rebuilt from it. Every edit must
    // therefore be written with WriteWishes (or WriteString) before calling this, or the edit is
    // lost.
    wishList_ = SplitLines(settings_.ReadString(setting::kWishes, ""));
    TeListBox3->clear();
    for (const auto& wish : wishList_) {
        auto* item = new QListWidgetItem(QString::fromStdString(wish), TeListBox3);
        item->setToolTip(LastMatchText(wish));
    }
    // The cleared list has no selection, so this shows the no-selection text and disables Remove.
    TeListBox3Click();
}

QString TForm7::LastMatchText(const std::string& wish) const {
    // A missing callback and an empty answer both give the "not matched yet" text.
    const QString match = searches_.LastMatch ? searches_.LastMatch(wish) : QString();
    return match.isEmpty() ? QString::fromUtf8(texts::kNotMatchedYet) : match;
}

void TForm7::TeListBox3Click() {
    const auto selected = TeListBox3->selectedItems();
    if (selected.isEmpty()) {
        const QString lookingAt = searches_.LookingAt ? searches_.LookingAt() : QString();
        lLastMatch->setText(QString::fromUtf8(texts::kNoWishSelected) +
                            (lookingAt.isEmpty() ? QString() : "\n" + lookingAt));
    } else {
        lLastMatch->setText(LastMatchText(selected.front()->text().toStdString()));
    }
    TeButton16->setEnabled(!selected.isEmpty());
    // Clear All stays enabled whenever any wish is stored, even with no selection.
    TeButton19->setEnabled(!wishList_.empty());
}

// The lines are joined with CRLF, which SplitLines reads back in ReloadWishesListBox.
void TForm7::WriteWishes() { settings_.WriteString(setting::kWishes, JoinLinesCrLf(wishList_)); }

void TForm7::TeButton17Click() {
    auto text = dialogs_.InputText(this, texts::kWishListsTitle, QString::fromUtf8(texts::kAskWish), QString());
    // Cancelling, or confirming an empty box, changes nothing.
    if (!text || text->isEmpty()) return;
    // A pasted list (one wish per line) becomes one wish per line: a line break inside a wish
    // would split it into two lines of the stored list anyway.
    bool refused = false, added = false;
    for (const std::string& wish : WishLines(*text)) {
        // The case-insensitive check also covers wishes added earlier in this loop. So a paste of
        // "Song" and "song" adds the first and refuses the second.
        bool known = std::any_of(wishList_.begin(), wishList_.end(),
                                 [&](const std::string& w) { return EqualsIgnoreCase(w, wish); });
        if (known) {
            refused = true;
            continue;
        }
        wishList_.push_back(wish);
        newWishes_.push_back(wish);
        added = true;
    }
    // Writing and reloading happen once after the loop, and only when at least one wish was new.
    if (added) {
        WriteWishes();
        ReloadWishesListBox();
    }
    // One error covers all refused lines, even when others in the same paste were added.
    if (refused) dialogs_.ShowMessage(this, MessageKind::Error, QString::fromUtf8(texts::kWishExists));
}

void TForm7::TeButton16Click() {
    int row = TeListBox3->currentRow();
    // The list rows are built from wishList_ in order, so the current row indexes the vector
    // directly.
    if (row < 0 || TeListBox3->selectedItems().isEmpty() || row >= static_cast<int>(wishList_.size())) return;
    // The search is stopped using the row's text before the entry is erased.
    if (searches_.RemoveWish) searches_.RemoveWish(TeListBox3->item(row)->text().toStdString());
    wishList_.erase(wishList_.begin() + row);
    WriteWishes();
    ReloadWishesListBox();
}

void TForm7::TeButton19Click() {
    if (!dialogs_.AskYesNo(this, MessageKind::Warning, QString::fromUtf8(texts::kConfirmClearWishes))) return;
    // Only the setting is changed here; the reload rebuilds wishList_ and the list from it.
    // Running searches are not stopped until Done.
    settings_.WriteString(setting::kWishes, "");
    ReloadWishesListBox();
}

void TForm7::TeButton18Click() {
    // Done stops every search and then starts one per row now listed. newWishes_ is emptied
    // because every listed wish is running again.
    panel_->hide();
    if (searches_.StopAllWishes) searches_.StopAllWishes();
    for (int i = 0; i < TeListBox3->count(); ++i)
        if (searches_.AddWish) searches_.AddWish(TeListBox3->item(i)->text().toStdString());
    newWishes_.clear();
    accept();
}

}  // namespace wt::ui
