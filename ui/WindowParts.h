// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a part of the program that adds commands to the main window gets from it: the window
// as the owner of its dialogs, the one way to ask the user, the command hooks it fills, the
// program's data, and the browse and Downloading views. Nothing else of the window is reached
// from outside it.
#include "BrowseView.h"
#include "CommandHooks.h"
#include "ProgramData.h"
#include "RipRows.h"
#include "UserDialogs.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace wt::ui {

struct WindowParts {
    QWidget* window;
    UserDialogs& dialogs;
    CommandHooks& hooks;
    ProgramData& data;
    BrowseView& browse;
    RipRows& rips;
    // Shows an error raised while handling a notification, once the hand-off has returned.
    std::function<void(const std::string& message)> reportError;
    // The tray icon's tooltip.
    std::function<void(const QString& text)> setTrayToolTip;
    // Shows the optional Manage buttons whose hooks are set.
    std::function<void()> applyHooks;
    // Closes (false) or opens the two update commands while an update runs.
    std::function<void(bool enabled)> enableUpdateCommands;
};

}  // namespace wt::ui
