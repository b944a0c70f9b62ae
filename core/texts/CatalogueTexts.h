// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User texts: the station catalogue's data set, the settings store, and the files both are
// kept in, with the questions about damaged files at start-up.
#include "texts/Translate.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wt::texts {

// ---- File operations: "<what> "<path>". <the system's reason>" ----
inline const char* const kCannotCreateFile = Tr("Cannot create file");
// Like kCannotCreateFile, each of these is the first part given to FileFailure.
inline const char* const kCannotOpenFile = Tr("Cannot open file");
inline const char* const kCannotReadFile = Tr("Cannot read file");
inline const char* const kCannotWriteFile = Tr("Cannot write file");
inline const char* const kCannotFlushFile = Tr("Cannot flush file");
inline const char* const kCannotReplaceFile = Tr("Cannot replace file");
inline const char* const kCannotResizeFile = Tr("Cannot resize file");
inline const char* const kCannotCreateFolder = Tr("Cannot create folder");
// Also passed as the first part of FileFailure, for a path that exists but is not a regular file.
inline const char* const kNotARegularFile = Tr("Not a regular file");
// Example: FileFailure(kCannotOpenFile, "/x/cfg.dat", "No such file or directory") gives: Cannot
// open file "/x/cfg.dat". No such file or directory
inline std::string FileFailure(std::string_view what, std::string_view path, std::string_view reason) {
    return Format(Tr("%1 \"%2\". %3"), {what, path, reason});
}
// Both paths are quoted, and the system's reason follows after a full stop.
inline std::string CannotRename(std::string_view from, std::string_view to, std::string_view reason) {
    return Format(Tr("Cannot rename \"%1\" to \"%2\". %3"), {from, to, reason});
}
// The same form as CannotRename, for a copy.
inline std::string CannotCopy(std::string_view from, std::string_view to, std::string_view reason) {
    return Format(Tr("Cannot copy \"%1\" to \"%2\". %3"), {from, to, reason});
}
// The error for a read that returns fewer bytes than asked, as SettingsFile::ReadAt reports it.
inline const char* const kStreamReadError = Tr("Stream read error");
// The write-side counterpart of kStreamReadError.
inline const char* const kStreamWriteError = Tr("Stream write error");

// ---- The data set file ----
inline const char* const kNotADataSetFile = Tr("Not a binary data set file.");
// These refusals carry no file name of their own.
inline const char* const kInvalidDataFileVersion = Tr("Invalid data file version.");
inline const char* const kInvalidFieldCount = Tr("Invalid number of fields.");
inline const char* const kRecordSizeMismatch = Tr("Internal open: File record size mismatch.");
inline const char* const kUnsupportedFieldType = Tr("InitFieldsDefs: Unsupported field type");
// Shows the four numbers that failed to agree, one per line, each after a fixed label.
inline std::string InvalidRecordSize(std::int64_t dataStart, std::int64_t count, std::int64_t recordSize,
                                     std::int64_t fileSize) {
    return Format(Tr("Internal open: Invalid record size.\rStartData   : %1\rfRecordCount: %2\rfRecordSize : %3"
                     "\rfStream.SIze: %4"),
                  {dataStart, count, recordSize, fileSize});
}
// The refusal of a repair when the file ends in whole records.
inline const char* const kNoTornRecord = Tr("The file has no torn record to cut off.");

// ---- The data set: its own refusals ----
inline const char* const kFileNameNotSet = Tr("File name not set.");
inline const char* const kUnknownType = Tr("Unknown type");
inline const char* const kSortNeedsReadWrite = Tr("Dataset must be opened for read/write to perform sort.");
// The data set's file name follows the colon.
inline std::string ReadOnlyDataset(std::string_view file) {
    return Format(Tr("Can't modify readonly dataset: %1"), {file});
}
inline std::string IndexFieldName(std::string_view name) { return Format(Tr("ERROR Index field name: %1"), {name}); }
inline std::string BookmarkNotFound(std::int64_t index) { return Format(Tr("Bookmark %1 not found"), {index}); }
// Puts the two counts side by side, fields first: 5 fields and 4 values read "5-4".
inline std::string WrongParameterCount(std::size_t fields, std::size_t values) {
    return Format(Tr("Wrong parameters count: %1-%2"), {fields, values});
}

// ---- The data set: framework refusals, formed "<data set>: <text>" when the set has a name ----
inline const char* const kDataSetEmpty = Tr("Cannot perform this operation on an empty dataset");
inline const char* const kDataSetClosed = Tr("Cannot perform this operation on a closed dataset");
inline const char* const kDataSetOpen = Tr("Cannot perform this operation on an open dataset");
inline const char* const kNotEditing = Tr("Dataset not in edit or insert mode");
inline std::string FieldNotFound(std::string_view field) { return Format(Tr("Field '%1' not found"), {field}); }
// The expected and actual type names come as texts, in that order.
inline std::string FieldTypeMismatch(std::string_view field, std::string_view expected, std::string_view actual) {
    return Format(Tr("Type mismatch for field '%1', expecting: %2 actual: %3"), {field, expected, actual});
}
inline std::string FieldNotBound(std::string_view field) {
    return Format(Tr("Field '%1' is not bound to an open dataset"), {field});
}

// ---- The data set: values that a field does not take ----
inline std::string NotAnInteger(std::string_view text) { return Format(Tr("'%1' is not a valid integer value"), {text}); }
inline std::string NotAFloat(std::string_view text) {
    return Format(Tr("'%1' is not a valid floating point value"), {text});
}
inline std::string NotADateTime(std::string_view text) { return Format(Tr("'%1' is not a valid date and time"), {text}); }
inline std::string NotABoolean(std::string_view text, std::string_view field) {
    return Format(Tr("'%1' is not a valid boolean value for field '%2'"), {text, field});
}
inline std::string NotAValidValue(std::string_view value, std::string_view field) {
    return Format(Tr("%1 is not a valid value for field '%2'"), {value, field});
}
// Example: OutOfRange(300, "BitRate", 0, 255) gives: 300 is not a valid value for field 'BitRate'.
// The allowed range is 0 to 255
inline std::string OutOfRange(std::int64_t value, std::string_view field, std::int64_t lo, std::int64_t hi) {
    return Format(Tr("%1 is not a valid value for field '%2'. The allowed range is %3 to %4"), {value, field, lo, hi});
}

// ---- The data set: its filter expressions ----
inline std::string MissingEndOfString(std::string_view filter) { return Format(Tr("Missing end of string:\r%1"), {filter}); }
// The word the filter ended with is quoted.
inline std::string FilterCannotEndWith(std::string_view word) {
    return Format(Tr("ERROR filter sintax.\n\rYou Can't finish filter string by '%1'."), {word});
}
// The filter text comes first, then the message and the missing field name, each part after
// "\n\r".
inline std::string FilterFieldNotFound(std::string_view filter, std::string_view field) {
    return Format(Tr("%1\n\rERROR filter string\n\rCan't find field - %2"), {filter, field});
}
inline std::string FilterBadOperator(std::string_view op) { return Format(Tr("ERROR filter operator\n\r%1"), {op}); }
inline std::string FilterBadValue(std::string_view value) { return Format(Tr("ERROR assign value\n\r%1"), {value}); }
inline std::string FilterBadSyntax(std::string_view token) { return Format(Tr("ERROR filter sintax.\n\r%1"), {token}); }
// Carries no detail, unlike the other filter errors.
inline const char* const kFilterBadOperation = Tr("ERROR filter opration");

// ---- The settings store ----
inline const char* const kCompressedFileCorrupt = Tr("Compressed file is corrupt");
// These two are followed by the file's name.
inline const char* const kIniCorrupted = Tr("zIniData Open: File is corrapted - ");
// Like kIniCorrupted, completed by the caller with the file name, as TzIniData::FailOpen does.
inline const char* const kIniWrongFormat = Tr("zIniData Open: Wrong file format - ");
// Shown when an empty name is used while no record is current to stand for it.
inline const char* const kInvalidRecordName = Tr("Invalide record name: ''");
// The store's file name follows the dash.
inline std::string IniNotOpen(std::string_view file) { return Format(Tr("Table not in Open mode - %1"), {file}); }
inline std::string CannotChangeReadOnly(std::string_view file) {
    return Format(Tr("Can't change ReadOnly property for opened file:\r%1"), {file});
}
inline std::string CannotWriteReadOnly(std::string_view file) {
    return Format(Tr("Can't write ReadOnly mode opened file:\r%1"), {file});
}
// Names the setting whose lines could not be joined, as TzIniData::WriteStrings uses it.
inline std::string SaveToStreamError(std::string_view record) { return Format(Tr("%1 - ERROR save to stream"), {record}); }

// ---- Damaged files found at start-up: the questions before setting them aside ----
inline std::string DamagedSettingsQuestion(std::string_view path, std::string_view refusal, std::string_view aside) {
    // The path, the reason it was refused, and the name it would be set aside as, with a blank
    // line before the question.
    return Format(Tr("The settings file \"%1\" is damaged:\r%2\r\rSet it aside as \"%3\" and start with new settings?"),
                  {path, refusal, aside});
}
// Two forms chosen by wholeRecords: the first reads for one whole station, the second for any
// other count; both take the same four arguments.
inline std::string TornCatalogueQuestion(std::string_view path, std::int64_t strayBytes, std::int64_t wholeRecords,
                                         std::string_view aside) {
    return Format(TrN("The station catalogue \"%1\" ends in a damaged record (%2 bytes after %3 whole station)."
                      "\r\rRepair it? The whole stations are kept, and a copy of the damaged file is set aside as \"%4\".",
                      "The station catalogue \"%1\" ends in a damaged record (%2 bytes after %3 whole stations)."
                      "\r\rRepair it? The whole stations are kept, and a copy of the damaged file is set aside as \"%4\".",
                      static_cast<unsigned long long>(wholeRecords)),
                  {path, strayBytes, wholeRecords, aside});
}
// The catalogue's counterpart of DamagedSettingsQuestion, offering an empty catalogue instead of
// new settings.
inline std::string DamagedCatalogueQuestion(std::string_view path, std::string_view reason, std::string_view aside) {
    return Format(Tr("The station catalogue \"%1\" is damaged:\r%2\r\rSet it aside as \"%3\" and start with an empty "
                     "catalogue?"),
                  {path, reason, aside});
}

}  // namespace wt::texts
