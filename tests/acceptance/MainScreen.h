// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's parts as a person finds them on the screen: by their accessible names
// (what a screen reader announces), never through the window's own members. A part that is
// not there throws, which fails the test that looked for it.
#include <QString>

class QLabel;
class QLineEdit;
class QSystemTrayIcon;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace wt::acceptance {

QTreeWidget* BrowseTree(QWidget& window);   // "Genres and favourites"
QTreeWidget* StationList(QWidget& window);  // "Stations", the Browse page's list
QTreeWidget* RipList(QWidget& window);      // "Rips", the Downloading page's list
QTreeWidget* RecordingList(QWidget& window);  // "History of recordings", the Recordings page's list
QTabWidget* Pages(QWidget& window);         // the Browse, Downloading and Recordings tabs
// The two roots of the browse tree.
QTreeWidgetItem* GenresNode(QWidget& window);
QTreeWidgetItem* FavouritesNode(QWidget& window);
// A figure of the Statistics group by its caption ("Total Genres"), or "Now Playing".
QLabel* Figure(QWidget& window, const QString& name);
// A text field by its accessible name ("Filter recordings").
QLineEdit* TextField(QWidget& window, const QString& name);
// The icon in the system tray.
QSystemTrayIcon* TrayIcon(QWidget& window);

}  // namespace wt::acceptance
