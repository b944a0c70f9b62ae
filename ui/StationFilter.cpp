// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationFilter.h"

#include "NetListItem.h"

#include <QTreeWidget>

namespace wt::ui {

QString StationSearchKey(const QString& title, const QString& genre, const std::string& url) {
    // Line ends between the parts, so that no word matches across two of them.
    return (title + QLatin1Char('\n') + genre + QLatin1Char('\n') + QString::fromStdString(url)).toCaseFolded();
}

// Splits on single spaces and drops empty parts, so "  Jazz  FM " gives "jazz" and "fm", and a
// blank text gives no words.
QStringList FilterWords(const QString& text) {
    return text.toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// An empty word list matches every key, so a blank filter shows all rows. Words match as
// substrings, so "fm" is found anywhere in the title, genre or address.
bool MatchesFilter(const QString& key, const QStringList& words) {
    for (const QString& word : words)
        if (!key.contains(word)) return false;
    return true;
}

void ApplyStationFilter(QTreeWidget* list, const QString& text) {
    // The cast relies on every top-level row of list being a TNetListItem.
    ApplyListFilter(list, text, [](QTreeWidgetItem* row) { return static_cast<TNetListItem*>(row)->SearchKey; });
}

void ApplyListFilter(QTreeWidget* list, const QString& text, const std::function<QString(QTreeWidgetItem*)>& keyOf) {
    const QStringList words = FilterWords(text);
    for (int i = 0, n = list->topLevelItemCount(); i < n; ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        const bool hide = !MatchesFilter(keyOf(row), words);
        // Rows already in the wanted state are skipped. A row is unselected before it is hidden,
        // never after.
        if (row->isHidden() == hide) continue;
        if (hide && row->isSelected()) row->setSelected(false);
        row->setHidden(hide);
    }
}

}  // namespace wt::ui
