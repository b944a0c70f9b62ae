// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainScreen.h"

#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTreeWidget>

#include <stdexcept>

namespace wt::acceptance {

namespace {

// The first child in findChildren order whose accessible name matches wins. A missing name throws
// std::runtime_error, and the message names the part that was looked for.
template <typename T>
T* Named(QWidget& window, const QString& name) {
    for (T* widget : window.findChildren<T*>())
        if (widget->accessibleName() == name) return widget;
    throw std::runtime_error("nothing on the screen is named \"" + name.toStdString() + "\"");
}

// Only top-level items are searched, by the text of column 0, so a genre with the same caption
// under a root is never returned.
QTreeWidgetItem* Root(QWidget& window, const QString& caption) {
    QTreeWidget* tree = BrowseTree(window);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == caption) return tree->topLevelItem(i);
    throw std::runtime_error("the browse tree has no \"" + caption.toStdString() + "\"");
}

}  // namespace

// These lookups use the English accessible names, so they fail under another locale;
// GermanStoryTest finds its parts by the German names itself.
QTreeWidget* BrowseTree(QWidget& window) { return Named<QTreeWidget>(window, "Genres and favourites"); }
QTreeWidget* StationList(QWidget& window) { return Named<QTreeWidget>(window, "Stations"); }
QTreeWidget* RipList(QWidget& window) { return Named<QTreeWidget>(window, "Rips"); }
QTreeWidget* RecordingList(QWidget& window) { return Named<QTreeWidget>(window, "History of recordings"); }
QTabWidget* Pages(QWidget& window) { return Named<QTabWidget>(window, "Pages"); }
QTreeWidgetItem* GenresNode(QWidget& window) { return Root(window, "Genres"); }
QTreeWidgetItem* FavouritesNode(QWidget& window) { return Root(window, "Favourites"); }
QLabel* Figure(QWidget& window, const QString& name) { return Named<QLabel>(window, name); }
QLineEdit* TextField(QWidget& window, const QString& name) { return Named<QLineEdit>(window, name); }

// The tray icon is found by type, not by name, and is the first such child of the window.
QSystemTrayIcon* TrayIcon(QWidget& window) {
    auto* tray = window.findChild<QSystemTrayIcon*>();
    if (!tray) throw std::runtime_error("the window has no tray icon");
    return tray;
}

}  // namespace wt::acceptance
