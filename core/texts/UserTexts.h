// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the program shows its user, in one table that every module uses: captions of
// windows, buttons and menus, questions, messages, statuses of rips and the reasons of
// failures. The texts are the product's own, character for character (the misspellings and
// the \r line breaks included); tests compare against the literal texts, so a slip here shows.
//
// Plain texts are `inline const char* const kName = Tr("...")`; a text with values in it is an
// inline function that returns the whole text as UTF-8, its pattern `Tr("... %1 ...")` (TrN when
// it depends on a count). The English texts are gettext message ids: the program shows them in
// the user's language when po/ has a catalogue for it (texts/Translate.h), the plain ones looked
// up once as the program starts. The table has no Qt dependency; the GUI turns the texts into
// QString (from UTF-8) where it shows them. One header per area, all in this folder:
#include "texts/WindowTexts.h"     // the program, the main window, shared captions, About
#include "texts/BrowseTexts.h"     // Browse commands, favourite groups, Manage Genres
#include "texts/RipTexts.h"        // rips, engine statuses, refused streams, request failures
#include "texts/CatalogueTexts.h"  // the data set, the settings store, their files, damaged files
#include "texts/UpdateTexts.h"     // the catalogue update and its configuration
#include "texts/WishTexts.h"       // the wish list and the wish search
#include "texts/ScheduleTexts.h"   // scheduled recordings
#include "texts/DirectoryTexts.h"  // Find Stations and station list imports
#include "texts/RecordingsTexts.h" // the Recordings page and the history of recordings
