#pragma once
// User texts: the station catalogue's data set, the settings store, and the files both are
// kept in, with the questions about damaged files at start-up.
#include <cstdint>
#include <string>
#include <string_view>

namespace wt::texts {

// ---- File operations: "<what> "<path>". <the system's reason>" ----
inline constexpr const char* kCannotCreateFile = "Cannot create file";
inline constexpr const char* kCannotOpenFile = "Cannot open file";
inline constexpr const char* kCannotReadFile = "Cannot read file";
inline constexpr const char* kCannotWriteFile = "Cannot write file";
inline constexpr const char* kCannotFlushFile = "Cannot flush file";
inline constexpr const char* kCannotReplaceFile = "Cannot replace file";
inline constexpr const char* kCannotResizeFile = "Cannot resize file";
inline constexpr const char* kCannotCreateFolder = "Cannot create folder";
inline constexpr const char* kNotARegularFile = "Not a regular file";
inline std::string FileFailure(std::string_view what, std::string_view path, std::string_view reason) {
    return std::string(what) + " \"" + std::string(path) + "\". " + std::string(reason);
}
inline std::string CannotRename(std::string_view from, std::string_view to, std::string_view reason) {
    return "Cannot rename \"" + std::string(from) + "\" to \"" + std::string(to) + "\". " + std::string(reason);
}
inline std::string CannotCopy(std::string_view from, std::string_view to, std::string_view reason) {
    return "Cannot copy \"" + std::string(from) + "\" to \"" + std::string(to) + "\". " + std::string(reason);
}
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";

// ---- The data set file ----
inline constexpr const char* kNotADataSetFile = "Not a binary data set file.";
inline constexpr const char* kInvalidDataFileVersion = "Invalid data file version.";
inline constexpr const char* kInvalidFieldCount = "Invalid number of fields.";
inline constexpr const char* kRecordSizeMismatch = "Internal open: File record size mismatch.";
inline constexpr const char* kUnsupportedFieldType = "InitFieldsDefs: Unsupported field type";
inline std::string InvalidRecordSize(std::int64_t dataStart, std::int64_t count, std::int64_t recordSize,
                                     std::int64_t fileSize) {
    return "Internal open: Invalid record size.\rStartData   : " + std::to_string(dataStart) +
           "\rfRecordCount: " + std::to_string(count) + "\rfRecordSize : " + std::to_string(recordSize) +
           "\rfStream.SIze: " + std::to_string(fileSize);
}
inline constexpr const char* kNoTornRecord = "The file has no torn record to cut off.";

// ---- The data set: its own refusals ----
inline constexpr const char* kFileNameNotSet = "File name not set.";
inline constexpr const char* kUnknownType = "Unknown type";
inline constexpr const char* kSortNeedsReadWrite = "Dataset must be opened for read/write to perform sort.";
inline std::string ReadOnlyDataset(std::string_view file) { return "Can't modify readonly dataset: " + std::string(file); }
inline std::string IndexFieldName(std::string_view name) { return "ERROR Index field name: " + std::string(name); }
inline std::string BookmarkNotFound(std::int64_t index) { return "Bookmark " + std::to_string(index) + " not found"; }
inline std::string WrongParameterCount(std::size_t fields, std::size_t values) {
    return "Wrong parameters count: " + std::to_string(fields) + "-" + std::to_string(values);
}

// ---- The data set: framework refusals, formed "<data set>: <text>" when the set has a name ----
inline constexpr const char* kDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* kDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* kDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* kNotEditing = "Dataset not in edit or insert mode";
inline std::string FieldNotFound(std::string_view field) { return "Field '" + std::string(field) + "' not found"; }
inline std::string FieldTypeMismatch(std::string_view field, std::string_view expected, std::string_view actual) {
    return "Type mismatch for field '" + std::string(field) + "', expecting: " + std::string(expected) +
           " actual: " + std::string(actual);
}
inline std::string FieldNotBound(std::string_view field) {
    return "Field '" + std::string(field) + "' is not bound to an open dataset";
}

// ---- The data set: values that a field does not take ----
inline std::string NotAnInteger(std::string_view text) { return "'" + std::string(text) + "' is not a valid integer value"; }
inline std::string NotAFloat(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}
inline std::string NotADateTime(std::string_view text) { return "'" + std::string(text) + "' is not a valid date and time"; }
inline std::string NotABoolean(std::string_view text, std::string_view field) {
    return "'" + std::string(text) + "' is not a valid boolean value for field '" + std::string(field) + "'";
}
inline std::string NotAValidValue(std::string_view value, std::string_view field) {
    return std::string(value) + " is not a valid value for field '" + std::string(field) + "'";
}
inline std::string OutOfRange(std::int64_t value, std::string_view field, std::int64_t lo, std::int64_t hi) {
    return NotAValidValue(std::to_string(value), field) + ". The allowed range is " + std::to_string(lo) + " to " +
           std::to_string(hi);
}

// ---- The data set: its filter expressions ----
inline std::string MissingEndOfString(std::string_view filter) { return "Missing end of string:\r" + std::string(filter); }
inline std::string FilterCannotEndWith(std::string_view word) {
    return "ERROR filter sintax.\n\rYou Can't finish filter string by '" + std::string(word) + "'.";
}
inline std::string FilterFieldNotFound(std::string_view filter, std::string_view field) {
    return std::string(filter) + "\n\rERROR filter string\n\rCan't find field - " + std::string(field);
}
inline std::string FilterBadOperator(std::string_view op) { return "ERROR filter operator\n\r" + std::string(op); }
inline std::string FilterBadValue(std::string_view value) { return "ERROR assign value\n\r" + std::string(value); }
inline std::string FilterBadSyntax(std::string_view token) { return "ERROR filter sintax.\n\r" + std::string(token); }
inline constexpr const char* kFilterBadOperation = "ERROR filter opration";

// ---- The settings store ----
inline constexpr const char* kCompressedFileCorrupt = "Compressed file is corrupt";
// These two are followed by the file's name.
inline constexpr const char* kIniCorrupted = "zIniData Open: File is corrapted - ";
inline constexpr const char* kIniWrongFormat = "zIniData Open: Wrong file format - ";
inline constexpr const char* kInvalidRecordName = "Invalide record name: ''";
inline std::string IniNotOpen(std::string_view file) { return "Table not in Open mode - " + std::string(file); }
inline std::string CannotChangeReadOnly(std::string_view file) {
    return "Can't change ReadOnly property for opened file:\r" + std::string(file);
}
inline std::string CannotWriteReadOnly(std::string_view file) {
    return "Can't write ReadOnly mode opened file:\r" + std::string(file);
}
inline std::string SaveToStreamError(std::string_view record) { return std::string(record) + " - ERROR save to stream"; }

// ---- Damaged files found at start-up: the questions before setting them aside ----
inline std::string DamagedSettingsQuestion(std::string_view path, std::string_view refusal, std::string_view aside) {
    return "The settings file \"" + std::string(path) + "\" is damaged:\r" + std::string(refusal) +
           "\r\rSet it aside as \"" + std::string(aside) + "\" and start with new settings?";
}
inline std::string TornCatalogueQuestion(std::string_view path, std::int64_t strayBytes, std::int64_t wholeRecords,
                                         std::string_view aside) {
    return "The station catalogue \"" + std::string(path) + "\" ends in a damaged record (" +
           std::to_string(strayBytes) + " bytes after " + std::to_string(wholeRecords) +
           (wholeRecords == 1 ? " whole station" : " whole stations") +
           ").\r\rRepair it? The whole stations are kept, and a copy of the damaged file is set aside as \"" +
           std::string(aside) + "\".";
}
inline std::string DamagedCatalogueQuestion(std::string_view path, std::string_view reason, std::string_view aside) {
    return "The station catalogue \"" + std::string(path) + "\" is damaged:\r" + std::string(reason) +
           "\r\rSet it aside as \"" + std::string(aside) + "\" and start with an empty catalogue?";
}

}  // namespace wt::texts
