// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browse tree and the Browse list as the commands on stations, genres and favourite groups
// change them. The main window is the one implementation.
#include <QString>

namespace wt::ui {

class TNetListItem;

class BrowseView {
public:
    // The first selected row of the Browse list, or none.
    virtual TNetListItem* SelectedBrowseRow() const = 0;
    // The genre or favourite group whose node is current; empty when the current node is
    // another kind (or none).
    virtual QString CurrentGenre() const = 0;
    virtual QString CurrentFavoriteGroup() const = 0;
    // Rebuilds the genre nodes from the catalogue (and their count).
    virtual void LoadGenres() = 0;
    // Adds the nodes of favourite groups not yet in the tree.
    virtual void LoadFavorites() = 0;
    virtual void DeleteTreeGenre(const QString& name) = 0;
    virtual void DeleteTreeFavorite(const QString& name) = 0;
    // Lists the current node's stations again, as selecting it does.
    virtual void RelistCurrentNode() = 0;
    virtual void ClearBrowseList() = 0;
    // Shows the number of genre nodes as the genre figure.
    virtual void ShowGenreNodeCount() = 0;
    virtual void ShowFavoriteCount() = 0;
    virtual void ShowWishCount() = 0;
    // The output folder's chooser, as "Set Output Folder" shows it.
    virtual void ChooseOutputFolder() = 0;

protected:
    ~BrowseView() = default;
};

}  // namespace wt::ui
