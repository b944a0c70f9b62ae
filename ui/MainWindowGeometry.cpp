// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size, its two dividers and its column widths: restored from the settings when
// the window is made, stored when it closes.
#include "MainWindow.h"

#include "settings/SettingNames.h"

#include <QHeaderView>
#include <QSplitter>
#include <QStringList>
#include <QTreeWidget>

#include <algorithm>

namespace wt::ui {

namespace {

int ReadNumber(TzIniData& settings, const char* name) {
    return settings.ReadInteger(name, setting::RowOf(name).defaultNumber);
}

void WriteNumber(TzIniData& settings, const char* name, int value) {
    if (ReadNumber(settings, name) != value) settings.WriteInteger(name, value);
}

// "165,55,240": the widths of the first columns; a part that is not a width ends the list.
void RestoreColumns(TzIniData& settings, const char* name, QTreeWidget* list) {
    const QStringList parts =
        QString::fromStdString(settings.ReadString(name, setting::DefaultText(name))).split(QLatin1Char(','));
    for (int i = 0; i < parts.size() && i < list->columnCount() - 1; ++i) {
        bool ok = false;
        const int width = parts[i].trimmed().toInt(&ok);
        if (!ok || width <= 0) break;
        list->setColumnWidth(i, width);
    }
}

void StoreColumns(TzIniData& settings, const char* name, QTreeWidget* list, int count) {
    QStringList parts;
    for (int i = 0; i < count; ++i) parts << QString::number(list->columnWidth(i));
    const std::string text = parts.join(QLatin1Char(',')).toStdString();
    if (settings.ReadString(name, setting::DefaultText(name)) != text) settings.WriteString(name, text);
}

}  // namespace

void TForm1::RestoreLayout() {
    TzIniData& settings = data_.Settings();
    const QSize least = minimumSizeHint();
    const int width = std::max(ReadNumber(settings, setting::kWindowWidth), least.width());
    const int height = std::max(ReadNumber(settings, setting::kWindowHeight), least.height());
    resize(width, height);
    // The splitters get the window's whole size once it shows; sizes that add up to it are
    // kept as they are.
    const int handle = treeSplitter->handleWidth();
    const int right = treeSplitter->widget(1)->minimumWidth();
    const int tree = std::clamp(ReadNumber(settings, setting::kTreeWidth), TeTreeView1->minimumWidth(),
                                std::max(TeTreeView1->minimumWidth(), width - handle - right));
    treeSplitter->setSizes({tree, width - handle - tree});
    const int topLeast = treeSplitter->minimumSizeHint().height();
    const int lists = std::clamp(ReadNumber(settings, setting::kListsHeight), TeSPageControl1->minimumSizeHint().height(),
                                 std::max(TeSPageControl1->minimumSizeHint().height(), height - handle - topLeast));
    pagesSplitter->setSizes({height - pagesSplitter->handleWidth() - lists, lists});
    RestoreColumns(settings, setting::kStationColumns, BrowseList);
    RestoreColumns(settings, setting::kRipColumns, TeListView1);
    if (settings.ReadBool(setting::kWindowMaximized, false)) setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::StoreLayout() {
    TzIniData& settings = data_.Settings();
    const bool maximized = isMaximized();
    // A maximised window keeps the size it returns to.
    const QSize size = maximized ? normalGeometry().size() : this->size();
    if (size.isValid()) {
        WriteNumber(settings, setting::kWindowWidth, size.width());
        WriteNumber(settings, setting::kWindowHeight, size.height());
    }
    if (settings.ReadBool(setting::kWindowMaximized, false) != maximized)
        settings.WriteBool(setting::kWindowMaximized, maximized);
    WriteNumber(settings, setting::kTreeWidth, treeSplitter->sizes().value(0));
    WriteNumber(settings, setting::kListsHeight, pagesSplitter->sizes().value(1));
    StoreColumns(settings, setting::kStationColumns, BrowseList, 1);
    StoreColumns(settings, setting::kRipColumns, TeListView1, TeListView1->columnCount() - 1);
}

}  // namespace wt::ui
