// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The filter above the Browse list: a row stays shown when its title, genre or stream address
// holds every word typed (letter case ignored); the other rows are hidden and unselected, so
// that no command acts on a station the user cannot see.
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace wt::ui {

// What a row is matched against, made once when the row is listed.
QString StationSearchKey(const QString& title, const QString& genre, const std::string& url);
// The words of a filter text, case-folded; none for a blank text.
QStringList FilterWords(const QString& text);
// Whether key (a StationSearchKey) holds every one of words.
bool MatchesFilter(const QString& key, const QStringList& words);
// Applies text to every row of list (TNetListItem rows).
void ApplyStationFilter(QTreeWidget* list, const QString& text);
// The same for any list whose rows give their search key through keyOf.
void ApplyListFilter(QTreeWidget* list, const QString& text, const std::function<QString(QTreeWidgetItem*)>& keyOf);

}  // namespace wt::ui
