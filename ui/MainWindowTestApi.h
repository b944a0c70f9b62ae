// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's own handlers, for the unit tests and benchmarks that exercise their logic one
// at a time. The program never uses this; what a user can do is tested through the widgets.
#include "MainWindow.h"

namespace wt::ui {

class MainWindowTestApi {
public:
    explicit MainWindowTestApi(TForm1& window) : w_(window) {}

    BrowseView& Browse() { return w_; }
    RipRows& Rips() { return w_; }
    bool Terminating() const { return w_.terminating_; }
    bool DataSetGoto(std::int32_t id) { return w_.DataSetGoto(id); }
    void TeTreeView1Change(QTreeWidgetItem* node) { w_.TeTreeView1Change(node); }
    void ShowGenresButtons() { w_.ShowGenresButtons(); }
    void ShowFavoritesButtons() { w_.ShowFavoritesButtons(); }
    void ReloadAdvert() { w_.ReloadAdvert(); }
    void Label1Click() { w_.Label1Click(); }
    QString ProductSite() { return w_.ProductSite(); }
    void SetNowPlaying(const QString& text) { w_.SetNowPlaying(text); }
    void CustomItem1Click() { w_.CustomItem1Click(); }
    void TeSpeedButton9Click() { w_.TeSpeedButton9Click(); }
    void Radio_WishFound(const TWishInfo& info) { w_.Radio_WishFound(info); }
    void ShowRipStatus(std::int32_t id, const std::string& status) { w_.ShowRipStatus(id, status); }
    void ShowRipSong(std::int32_t id, const std::string& title) { w_.ShowRipSong(id, title); }
    void ShowKeptSong(std::int32_t id, int keptSongs, bool wishChannel) {
        w_.ShowKeptSong(id, keptSongs, wishChannel);
    }
    void ShowRipProgress(std::int32_t id, std::int32_t kb) { w_.ShowRipProgress(id, kb); }
    void CreateFolders(bool onlyIfMissing) { w_.CreateFolders(onlyIfMissing); }

private:
    TForm1& w_;
};

}  // namespace wt::ui
