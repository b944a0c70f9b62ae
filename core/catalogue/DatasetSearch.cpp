// SPDX-License-Identifier: GPL-3.0-or-later
// Locate and FindFirstValue(s): searching the stored records for key values.
#include <cmath>
#include <optional>

#include "catalogue/FieldText.h"
#include "catalogue/zDataset.h"
#include "platform/StringList.h"
#include "platform/TextEncoding.h"
#include "texts/UserTexts.h"

namespace wt {

namespace {

// Pure ASCII text needs no decoding before comparison.
bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A double is taken only when finite, whole and below 9e18 in size, so the cast fits in 64 bits:
// 2.0 gives 2, 2.5 gives nothing. An empty result makes every record fail that key.
std::optional<std::int64_t> KeyAsInteger(const TzValue::Variant& key) {
    if (auto v = std::get_if<std::int64_t>(&key)) return *v;
    if (auto v = std::get_if<bool>(&key)) return *v ? 1 : 0;
    if (auto v = std::get_if<double>(&key)) {
        if (std::isfinite(*v) && std::floor(*v) == *v && std::fabs(*v) < 9e18) return static_cast<std::int64_t>(*v);
        return std::nullopt;
    }
    if (auto v = std::get_if<std::string>(&key)) return ParseInteger(*v);
    return std::nullopt;
}

std::optional<double> KeyAsFloat(const TzValue::Variant& key) {
    if (auto v = std::get_if<double>(&key)) return *v;
    if (auto v = std::get_if<std::int64_t>(&key)) return static_cast<double>(*v);
    if (auto v = std::get_if<bool>(&key)) return *v ? 1.0 : 0.0;
    if (auto v = std::get_if<std::string>(&key)) return ParseFloat(*v);
    return std::nullopt;
}

// Text is read as a date and time; numbers count as days.
std::optional<double> KeyAsDateTime(const TzValue::Variant& key) {
    if (auto v = std::get_if<std::string>(&key)) return ParseDateTime(*v);
    return KeyAsFloat(key);
}

// Booleans become "True" or "False"; an unassigned key gives an empty text.
std::string KeyAsText(const TzValue::Variant& key) {
    if (auto v = std::get_if<std::string>(&key)) return *v;
    if (auto v = std::get_if<std::int64_t>(&key)) return std::to_string(*v);
    if (auto v = std::get_if<bool>(&key)) return *v ? "True" : "False";
    if (auto v = std::get_if<double>(&key)) return FormatFloat(*v);
    return {};
}

// A key made ready once for the whole search.
struct PreparedKey {
    const DatasetField* field = nullptr;
    // An unassigned key matches only records where the field is null.
    bool unassigned = false;
    std::string text;  // text keys, folded for case-insensitive searches
    std::optional<std::int64_t> integer;
    std::optional<double> number;
};

// Converts each key once, by the field's type; values is read by position and must be as long as
// fields, which both callers check. A field type with no conversion throws.
std::vector<PreparedKey> Prepare(const std::vector<DatasetField*>& fields, const std::vector<TzValue>& values,
                                 const LocateOptions& options) {
    std::vector<PreparedKey> keys;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const TzValue::Variant& key = values[k].Get();
        PreparedKey p;
        p.field = fields[k];
        p.unassigned = std::holds_alternative<std::monostate>(key);
        switch (fields[k]->DataType()) {
            case FieldType::ftString:
                // Only the key is folded here; the record's text is folded in TextMatches.
                p.text = options.CaseInsensitive ? AsciiLower(KeyAsText(key)) : KeyAsText(key);
                break;
            case FieldType::ftSmallint:
            case FieldType::ftInteger:
            case FieldType::ftWord:
            case FieldType::ftLargeint:
            case FieldType::ftBoolean: p.integer = KeyAsInteger(key); break;
            case FieldType::ftFloat:
            case FieldType::ftCurrency: p.number = KeyAsFloat(key); break;
            case FieldType::ftDate:
            case FieldType::ftTime:
            case FieldType::ftDateTime: p.number = KeyAsDateTime(key); break;
            default: throw EzDatasetError(texts::kUnknownType);
        }
        keys.push_back(std::move(p));
    }
    return keys;
}

// Non-ASCII stored bytes are decoded first, then lower-cased when the search ignores case; raw
// always views the latest form. PartialKey finds the key anywhere, not only at the start: "mit"
// matches "smith", and an empty key matches every text.
bool TextMatches(const PreparedKey& key, const unsigned char* record, const LocateOptions& options) {
    std::string_view raw = key.field->RawTextIn(record);
    std::string converted;
    if (!IsAscii(raw)) {
        converted = DecodeText(raw);
        raw = converted;
    }
    if (options.CaseInsensitive) {
        converted = AsciiLower(raw);
        raw = converted;
    }
    return options.PartialKey ? raw.find(key.text) != std::string_view::npos : raw == key.text;
}

// Every key must match; the first mismatch ends the test. Booleans compare as zero or non-zero,
// floats exactly.
bool RecordMatches(const unsigned char* record, const std::vector<PreparedKey>& keys, const LocateOptions& options) {
    for (const PreparedKey& key : keys) {
        const DatasetField& field = *key.field;
        if (key.unassigned) {
            if (!field.IsNullIn(record)) return false;
            continue;
        }
        switch (field.DataType()) {
            case FieldType::ftString:
                if (!TextMatches(key, record, options)) return false;
                break;
            case FieldType::ftBoolean:
                if (!key.integer || (*key.integer != 0) != (field.IntegerIn(record) != 0)) return false;
                break;
            case FieldType::ftSmallint:
            case FieldType::ftInteger:
            case FieldType::ftWord:
            case FieldType::ftLargeint:
                if (!key.integer || *key.integer != field.IntegerIn(record)) return false;
                break;
            case FieldType::ftFloat:
            case FieldType::ftCurrency:
                if (!key.number || *key.number != field.FloatIn(record)) return false;
                break;
            default:  // dates and times: equal to the millisecond
                // Half a millisecond in days either way counts as equal.
                if (!key.number || std::fabs(*key.number - field.DateTimeIn(record)) > 0.5 / kMsPerDay) return false;
        }
    }
    return true;
}

}  // namespace

// The search starts at the current record itself, so a second call without moving finds the same
// record again. On a match the 1-based position is set through SetRecNo.
bool TzDataset::Locate(std::string_view keyFields, const std::vector<TzValue>& keyValues, LocateOptions options) {
    CheckBrowseMode();
    std::vector<DatasetField*> fields = ParseFieldList(keyFields, false);
    if (fields.size() != keyValues.size())
        throw EzDatasetError(texts::WrongParameterCount(fields.size(), keyValues.size()));
    // The filter does not apply: every stored record from the current one on is examined.
    const std::vector<PreparedKey> keys = Prepare(fields, keyValues, options);
    for (std::int32_t i = hasCurrent_ ? index_ : 0; i < file_.RecordCount(); ++i) {
        if (RecordMatches(file_.Record(i), keys, options)) {
            SetRecNo(i + 1);
            return true;
        }
    }
    return false;
}

// Joins the field names with ';' for Locate, which looks them up again by name. The position is
// saved before First; when nothing matches, the index and the three flags are put back directly
// rather than through navigation.
bool TzDataset::FindFirstValues(const std::vector<DatasetField*>& fields, const std::vector<TzValue>& values,
                                LocateOptions options) {
    if (fields.size() != values.size())
        throw EzDatasetError(texts::WrongParameterCount(fields.size(), values.size()));
    CheckBrowseMode();
    std::string keyFields;
    for (const DatasetField* field : fields) {
        if (!keyFields.empty()) keyFields += ';';
        keyFields += field->FieldName();
    }
    const std::int32_t savedIndex = index_;
    const bool savedHasCurrent = hasCurrent_, savedEof = eof_, savedBof = bof_;
    First();
    if (Locate(keyFields, values, options)) return true;
    index_ = savedIndex;
    hasCurrent_ = savedHasCurrent;
    eof_ = savedEof;
    bof_ = savedBof;
    return false;
}

bool TzDataset::FindFirstValue(DatasetField& field, const TzValue& value, LocateOptions options) {
    return FindFirstValues({&field}, {value}, options);
}

}  // namespace wt
