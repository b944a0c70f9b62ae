// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Downloading list as the other parts start and follow rips in it: the scheduled
// recordings and the wish list's hits. The main window is the one implementation.
#include "wishes/WishInfo.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace wt::ui {

class TNetListItem;

class RipRows {
public:
    // Whether a rip can start now: the manager runs, the output folder is set and the program
    // is not ending.
    virtual bool CanStartRips() const = 0;
    // Whether a channel of the manager rips url.
    virtual bool IsRipping(const std::string& url) const = 0;
    // Whether some row's caption is exactly caption.
    virtual bool ContainsTitle(const QString& caption) const = 0;
    // Adds a row and starts its rip into folder (genre: the station's, for the songs' tags);
    // nullptr and the manager's reason in error when it refused (the row is then swept away).
    virtual TNetListItem* AddRipRow(const QString& caption, const QString& bitRate, const std::string& url,
                                    std::int32_t stationId, const std::string& folder, std::string& error,
                                    const std::string& genre = "") = 0;
    // The rows, top to bottom.
    virtual std::vector<TNetListItem*> Rows() const = 0;
    // Asks the row's channel to stop; the row says "Stopped" once its last song is closed.
    virtual void StopRip(TNetListItem* row) = 0;
    // A wish search's hit: a "Wish List" row ripping the station for the wish list.
    virtual void RipWishHit(const TWishInfo& info) = 0;
    // The wishes the watched stations look for (they change with the wish list).
    virtual void SetWatchWishes(const std::vector<std::string>& wishes) = 0;

protected:
    ~RipRows() = default;
};

}  // namespace wt::ui
