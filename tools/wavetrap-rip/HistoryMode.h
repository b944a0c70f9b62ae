// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// wavetrap-rip --history [N]: prints the last N rows of the history of recordings (20 by
// default), newest first; and the history every rip of the tool writes to.
#include "history/History.h"
#include "history/HistoryWriter.h"

#include <memory>

namespace wt::rip {

bool WantsHistory(int argc, char** argv);
int PrintHistory(int argc, char** argv);

// The user's history with its writer, for a rip to add its songs to; an empty one (and a line
// on stderr saying why) when it cannot be opened: the rip goes on without.
struct OpenedHistory {
    std::unique_ptr<HistoryDb> db;
    std::unique_ptr<HistoryWriter> writer;
};
OpenedHistory OpenUserHistory();

}  // namespace wt::rip
