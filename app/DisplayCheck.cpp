// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayCheck.h"

#include "texts/UserTexts.h"

#include <cstdlib>

namespace wt::app {

namespace {
// True only when the variable exists and is not empty, so DISPLAY set to an empty string counts as
// no display.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
}  // namespace

std::string MissingDisplayMessage() {
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")) return {};
    return texts::kNoDisplay;
}

}  // namespace wt::app
