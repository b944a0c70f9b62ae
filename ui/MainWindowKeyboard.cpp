// SPDX-License-Identifier: GPL-3.0-or-later
// The window at the keyboard: the station and recording filters and Ctrl+F, Enter on the
// current row, the toolbars in the Tab order, and the order Tab walks the window in.
#include "MainWindow.h"
#include "NetListItem.h"
#include "RecordingsPage.h"

#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <vector>

namespace wt::ui {

namespace {

// The buttons of a toolbar, in bar order.
std::vector<QWidget*> BarButtons(QToolBar* bar) {
    std::vector<QWidget*> buttons;
    for (QAction* action : bar->actions())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) buttons.push_back(button);
    return buttons;
}

// The first row the filter leaves shown, or none.
QTreeWidgetItem* FirstShownRow(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (!list->topLevelItem(i)->isHidden()) return list->topLevelItem(i);
    return nullptr;
}

}  // namespace

void TForm1::ConnectKeyboard() {
    connect(stationFilter, &QLineEdit::textChanged, this, [this] { FilterStations(); });
    // Enter in the filter goes on to the first station it left.
    connect(stationFilter, &QLineEdit::returnPressed, this, [this] {
        BrowseList->setFocus(Qt::TabFocusReason);
        if (QTreeWidgetItem* row = FirstShownRow(BrowseList)) BrowseList->setCurrentItem(row);
    });
    auto* find = new QShortcut(QKeySequence::Find, this);
    // On the Recordings page it goes to that page's filter.
    connect(find, &QShortcut::activated, this, [this] {
        QLineEdit* filter = recordings->Filter();
        if (TeSPageControl1->currentWidget() != recordings) {
            TeSPageControl1->setCurrentIndex(0);
            filter = stationFilter;
        }
        filter->setFocus(Qt::ShortcutFocusReason);
        filter->selectAll();
    });
    // Esc in the filter empties it.
    auto* clear = new QShortcut(QKeySequence(Qt::Key_Escape), stationFilter);
    clear->setContext(Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, stationFilter, &QLineEdit::clear);

    // Tab reaches the toolbar buttons, and walks the window from the tree down to the lists,
    // then to the Manage buttons.
    std::vector<QWidget*> order{TeTreeView1, TeSPageControl1->tabBar(), stationFilter, BrowseList};
    for (QWidget* button : BarButtons(BrowseBar)) order.push_back(button);
    order.push_back(TeListView1);
    for (QWidget* button : BarButtons(TeToolBar2)) order.push_back(button);
    order.push_back(recordings->Filter());
    order.push_back(recordings->List());
    for (QWidget* button : BarButtons(recordings->Bar())) order.push_back(button);
    for (QPushButton* button : TeGroupBox1->findChildren<QPushButton*>()) order.push_back(button);
    for (QWidget* widget : order) {
        if (qobject_cast<QToolButton*>(widget)) widget->setFocusPolicy(Qt::TabFocus);
    }
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

}  // namespace wt::ui
