// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageWidgets.h"

#include "CommandIcons.h"
#include "GridDelegate.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QHeaderView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace wt::ui {

namespace {
// Every toolbar button gets this fixed size in pixels, around the 20 by 20 icons NewToolBar sets.
constexpr int kBarButtonWidth = 29;
constexpr int kBarButtonHeight = 25;
constexpr int kFilterWidth = 200;
}  // namespace

QToolBar* NewToolBar(QWidget* parent) {
    auto* bar = new QToolBar(parent);
    bar->setIconSize(QSize(20, 20));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContentsMargins(0, 0, 0, 0);
    return bar;
}

// The int is cast straight to CommandImage. The cast to QToolButton is checked because the bar's
// widget for an action may be some other kind, which then keeps its default size.
QAction* AddBarButton(QToolBar* bar, int image, const QString& hint) {
    QAction* action = bar->addAction(CommandIcon(static_cast<CommandImage>(image)), hint);
    action->setToolTip(hint);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
        button->setFixedSize(kBarButtonWidth, kBarButtonHeight);
        button->setAutoRaise(true);
        button->setAccessibleName(hint);
    }
    return action;
}

// Builds a flat, read-only report. Whole rows are selected with extended selection, and the
// context menu is left to the owner through customContextMenuRequested. The whole list is bold.
QTreeWidget* NewReportList(QWidget* parent, const QStringList& columns) {
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(columns.size());
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setItemDelegate(new GridDelegate(list));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsMovable(false);
    QFont font = list->font();
    font.setBold(true);
    list->setFont(font);
    return list;
}

// The toolbar stretches across the top row and the filter keeps a fixed width at its right. The
// list takes all remaining height. The layout is installed on the page as it is built.
QVBoxLayout* LayOutListPage(QWidget* page, QToolBar* bar, QLineEdit* filter, QTreeWidget* list) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 4, 0);
    top->addWidget(bar, 1);
    top->addWidget(filter);
    filter->setFixedWidth(kFilterWidth);
    column->addLayout(top);
    column->addWidget(list, 1);
    return column;
}

}  // namespace wt::ui
