// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces every page of the main window is built from: a toolbar of small icon buttons and
// a report list (rows of columns, whole rows selected, a grid).
#include <QString>
#include <QStringList>

class QAction;
class QLineEdit;
class QVBoxLayout;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace wt::ui {

QToolBar* NewToolBar(QWidget* parent);
// A button showing a command icon (CommandImage) whose hint is its tooltip and accessible name.
QAction* AddBarButton(QToolBar* bar, int image, const QString& hint);
QTreeWidget* NewReportList(QWidget* parent, const QStringList& columns);
// Lays out a page: the toolbar with the filter box at its right, the list below taking what
// the page gains. More may be added below the list to the layout returned.
QVBoxLayout* LayOutListPage(QWidget* page, QToolBar* bar, QLineEdit* filter, QTreeWidget* list);

}  // namespace wt::ui
