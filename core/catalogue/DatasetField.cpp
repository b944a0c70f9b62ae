// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DatasetField.h"

#include <cmath>
#include <cstring>

#include "catalogue/FieldText.h"
#include "catalogue/zDataset.h"
#include "platform/TextEncoding.h"
#include "texts/UserTexts.h"

namespace wt {

namespace {

// memcpy reads a value at any offset without an aligned pointer, since field offsets inside a
// record follow the widths and need not be aligned.
template <typename T>
T Load(const unsigned char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);  // the file is little-endian, like the host
    return value;
}

template <typename T>
void Store(unsigned char* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

// Bytes of a number field's value; 0 for text and for unknown types.
std::size_t TypeBytes(FieldType type) {
    // Text has no fixed value width. For number types, FieldWidth with size 0 gives the width; an
    // unknown type gives 0.
    if (type == FieldType::ftString) return 0;
    return static_cast<std::size_t>(FieldWidth(type, 0).value_or(0));
}

}  // namespace

// Only text fields keep a size, with a negative size clamped to 0.
DatasetField::DatasetField(TzDataset& dataset, std::string fieldName, FieldType type, std::int32_t size)
    : dataset_(dataset), fieldName_(std::move(fieldName)), type_(type),
      size_(type == FieldType::ftString ? std::max(size, 0) : 0) {}

// index -1 marks an unbound field: every reader treats it as null, and WritableData refuses it.
void DatasetField::Bind(std::int32_t index, std::int32_t offset, std::int32_t width) {
    index_ = index;
    offset_ = offset;
    width_ = width;
}

void DatasetField::Unbind() {
    index_ = -1;
    offset_ = 0;
    width_ = 0;
}

// Text needs size + 1 bytes for its terminator; numbers need their type's bytes. Both are capped
// by the width the file declares. For example, a text field of size 20 in a width of 16 gets 16:
// 15 characters plus the zero.
std::int32_t DatasetField::DataSize() const {
    std::int64_t wanted = type_ == FieldType::ftString ? std::int64_t{size_} + 1
                                                        : static_cast<std::int64_t>(TypeBytes(type_));
    return static_cast<std::int32_t>(std::min<std::int64_t>(wanted, width_));
}

bool DatasetField::ZeroIn(const unsigned char* record) const {
    // A field narrower than its type cannot hold a value and counts as zero.
    if (DataSize() < static_cast<std::int32_t>(TypeBytes(type_))) return true;
    const unsigned char* p = record + offset_;
    switch (type_) {
        case FieldType::ftSmallint:
        case FieldType::ftWord:
        case FieldType::ftBoolean: return Load<std::uint16_t>(p) == 0;
        case FieldType::ftInteger:
        case FieldType::ftDate:
        case FieldType::ftTime: return Load<std::uint32_t>(p) == 0;
        case FieldType::ftFloat:
        case FieldType::ftCurrency:
        // The comparison is numeric, so -0.0 also counts as zero.
        case FieldType::ftDateTime: return Load<double>(p) == 0.0;
        case FieldType::ftLargeint: return Load<std::uint64_t>(p) == 0;
        default: return false;
    }
}

// Text is never null, and an unknown type always is. A number is null only when its stored bytes
// are zero and the dataset hides zeros, so with zeros hidden a stored 0 is indistinguishable from
// an empty field.
bool DatasetField::IsNullIn(const unsigned char* record) const {
    if (record == nullptr || index_ < 0) return true;
    if (type_ == FieldType::ftString) return false;
    if (TypeBytes(type_) == 0) return true;
    return !dataset_.ShowZero() && ZeroIn(record);
}

std::string_view DatasetField::RawTextIn(const unsigned char* record) const {
    if (record == nullptr || index_ < 0 || type_ != FieldType::ftString) return {};
    const char* p = reinterpret_cast<const char*>(record + offset_);
    // The text ends at the first zero or after DataSize bytes, whichever comes first.
    return {p, strnlen(p, static_cast<std::size_t>(DataSize()))};
}

std::int64_t DatasetField::IntegerIn(const unsigned char* record) const {
    if (IsNullIn(record)) return 0;
    const unsigned char* p = record + offset_;
    switch (type_) {
        case FieldType::ftSmallint: return Load<std::int16_t>(p);
        case FieldType::ftWord: return Load<std::uint16_t>(p);
        case FieldType::ftBoolean: return Load<std::uint16_t>(p) != 0;
        case FieldType::ftInteger:
        case FieldType::ftDate:
        case FieldType::ftTime: return Load<std::int32_t>(p);
        case FieldType::ftLargeint: return Load<std::int64_t>(p);
        case FieldType::ftFloat:
        case FieldType::ftCurrency:
        case FieldType::ftDateTime: {
            double v = Load<double>(p);
            // Doubles round to the nearest integer, for example 2.5 to 3. Values that are not
            // finite or not below 9e18 give 0, which keeps llround inside the int64 range.
            return std::isfinite(v) && std::fabs(v) < 9e18 ? std::llround(v) : 0;
        }
        case FieldType::ftString: {
            std::string text = StringIn(record);
            if (text.empty()) return 0;
            auto value = ParseInteger(text);
            if (!value) throw EDatabaseError(texts::NotAnInteger(text));
            return *value;
        }
        default: return 0;
    }
}

double DatasetField::FloatIn(const unsigned char* record) const {
    if (IsNullIn(record)) return 0;
    const unsigned char* p = record + offset_;
    switch (type_) {
        case FieldType::ftFloat:
        case FieldType::ftCurrency:
        case FieldType::ftDateTime: return Load<double>(p);
        case FieldType::ftDate:
        // Date and time fields go through DateTimeIn, so they read as a date-time value rather
        // than as their raw stored number.
        case FieldType::ftTime: return DateTimeIn(record);
        case FieldType::ftString: {
            std::string text = StringIn(record);
            if (text.empty()) return 0;
            auto value = ParseFloat(text);
            if (!value) throw EDatabaseError(texts::NotAFloat(text));
            return *value;
        }
        default: return static_cast<double>(IntegerIn(record));
    }
}

double DatasetField::DateTimeIn(const unsigned char* record) const {
    if (IsNullIn(record)) return 0;
    const unsigned char* p = record + offset_;
    switch (type_) {
        // A date stores a day number and a time stores milliseconds; a time is placed on the day
        // kDateDelta.
        case FieldType::ftDate: return DateTimeFromDayNumber(Load<std::int32_t>(p), 0);
        case FieldType::ftTime: return DateTimeFromDayNumber(kDateDelta, Load<std::int32_t>(p));
        case FieldType::ftDateTime: {
            double ms = Load<double>(p);
            if (!std::isfinite(ms)) return 0;
            // Date-time fields hold milliseconds, which are turned into days and shifted by
            // kDateDelta. This mirrors the storing in SetAsDateTime.
            return ms / kMsPerDay - kDateDelta;
        }
        case FieldType::ftString: {
            std::string text = StringIn(record);
            if (text.empty()) return 0;
            auto value = ParseDateTime(text);
            if (!value) throw EDatabaseError(texts::NotADateTime(text));
            return *value;
        }
        // Integer types fall through to FloatIn and from there to IntegerIn, so the calls end
        // without looping.
        default: return FloatIn(record);
    }
}

// Text is decoded before any null check because text is never null.
std::string DatasetField::StringIn(const unsigned char* record) const {
    if (type_ == FieldType::ftString) return DecodeText(RawTextIn(record));
    // A null number gives empty text, so a hidden zero shows as blank.
    if (IsNullIn(record)) return {};
    switch (type_) {
        case FieldType::ftBoolean: return IntegerIn(record) ? "True" : "False";
        case FieldType::ftFloat:
        case FieldType::ftCurrency: return FormatFloat(FloatIn(record));
        case FieldType::ftDate: return FormatDate(DateTimeIn(record));
        case FieldType::ftTime: return FormatTime(DateTimeIn(record));
        case FieldType::ftDateTime: return FormatDateTime(DateTimeIn(record));
        default: return std::to_string(IntegerIn(record));
    }
}

bool DatasetField::IsNull() const { return IsNullIn(dataset_.ActiveBuffer()); }
std::string DatasetField::AsString() const { return StringIn(dataset_.ActiveBuffer()); }
// The 64-bit value is narrowed to 32 bits by the cast.
std::int32_t DatasetField::AsInteger() const { return static_cast<std::int32_t>(IntegerIn(dataset_.ActiveBuffer())); }
std::int64_t DatasetField::AsLargeInt() const { return IntegerIn(dataset_.ActiveBuffer()); }
double DatasetField::AsFloat() const { return FloatIn(dataset_.ActiveBuffer()); }
bool DatasetField::AsBoolean() const {
    const unsigned char* record = dataset_.ActiveBuffer();
    if (type_ == FieldType::ftString) {
        std::string text = StringIn(record);
        // Only the first letter decides: "yes" and "True" give true, while "1" gives false.
        return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
    }
    return IntegerIn(record) != 0;
}
double DatasetField::AsDateTime() const { return DateTimeIn(dataset_.ActiveBuffer()); }

// The checks run in order: an unbound field, then no record being edited or inserted, then an
// unknown type. A field too narrow for its type gives nullptr, so every setter then returns
// without storing anything.
unsigned char* DatasetField::WritableData() {
    if (index_ < 0) throw EDatabaseError(texts::FieldNotBound(fieldName_));
    unsigned char* record = dataset_.PendingBuffer();  // refuses outside edit and insert
    if (type_ != FieldType::ftString && TypeBytes(type_) == 0) throw EzDatasetError(texts::kUnknownType);
    if (DataSize() < static_cast<std::int32_t>(TypeBytes(type_))) return nullptr;
    return record + offset_;
}

void DatasetField::StoreText(std::string_view value) {
    unsigned char* p = WritableData();
    if (p == nullptr) return;
    // One byte is kept for the terminator, and the text is further capped by the declared size.
    // For example, size 10 in a width of 11 leaves room for 10 bytes.
    std::size_t room = DataSize() > 0 ? static_cast<std::size_t>(DataSize()) - 1 : 0;
    std::string text = TruncateUtf8(value, std::min<std::size_t>(room, static_cast<std::size_t>(size_)));
    // A zero-width text field has no room even for the terminator, so nothing is written.
    if (DataSize() == 0) return;
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    dataset_.FieldChanged();
}

void DatasetField::SetAsLargeInt(std::int64_t value) {
    if (type_ == FieldType::ftString) return StoreText(std::to_string(value));
    // The range is checked before WritableData, so 70000 is refused for a Word field even outside
    // edit or insert.
    auto checkRange = [&](std::int64_t lo, std::int64_t hi) {
        if (value < lo || value > hi)
            throw EDatabaseError(texts::OutOfRange(value, fieldName_, lo, hi));
    };
    switch (type_) {
        case FieldType::ftSmallint: checkRange(-32768, 32767); break;
        case FieldType::ftWord: checkRange(0, 65535); break;
        case FieldType::ftInteger: checkRange(INT32_MIN, INT32_MAX); break;
        default: break;
    }
    unsigned char* p = WritableData();
    if (p == nullptr) return;
    switch (type_) {
        case FieldType::ftSmallint: Store(p, static_cast<std::int16_t>(value)); break;
        case FieldType::ftWord: Store(p, static_cast<std::uint16_t>(value)); break;
        case FieldType::ftBoolean: Store(p, static_cast<std::uint16_t>(value != 0)); break;
        case FieldType::ftInteger: Store(p, static_cast<std::int32_t>(value)); break;
        case FieldType::ftLargeint: Store(p, value); break;
        // Float, currency, date and time fields take the value through SetAsFloat.
        default: return SetAsFloat(static_cast<double>(value));
    }
    dataset_.FieldChanged();
}

void DatasetField::SetAsFloat(double value) {
    switch (type_) {
        case FieldType::ftFloat:
        case FieldType::ftCurrency: {
            unsigned char* p = WritableData();
            if (p == nullptr) return;
            Store(p, value);
            dataset_.FieldChanged();
            return;
        }
        case FieldType::ftDate:
        case FieldType::ftTime:
        case FieldType::ftDateTime: return SetAsDateTime(value);
        case FieldType::ftString: return StoreText(FormatFloat(value));
        default:
            // Integer types refuse values that are not finite or exceed 9e18. Other values are
            // rounded, with 2.5 becoming 3, and then pass SetAsLargeInt's range check.
            if (!std::isfinite(value) || std::fabs(value) > 9e18)
                throw EDatabaseError(texts::NotAValidValue(FormatFloat(value), fieldName_));
            return SetAsLargeInt(std::llround(value));
    }
}

void DatasetField::SetAsBoolean(bool value) {
    if (type_ == FieldType::ftString) return StoreText(value ? "True" : "False");
    SetAsLargeInt(value ? 1 : 0);
}

void DatasetField::SetAsDateTime(double value) {
    switch (type_) {
        case FieldType::ftDate:
        case FieldType::ftTime:
        case FieldType::ftDateTime: break;
        case FieldType::ftString: return StoreText(FormatDateTime(value));
        default: return SetAsFloat(value);
    }
    unsigned char* p = WritableData();
    if (p == nullptr) return;
    // The stored forms mirror DateTimeIn: a date stores its day number, a time its milliseconds,
    // and a date-time the day number times kMsPerDay plus the milliseconds.
    if (type_ == FieldType::ftDate) Store(p, DayNumberOf(value));
    else if (type_ == FieldType::ftTime) Store(p, MillisecondsOf(value));
    else Store(p, static_cast<double>(DayNumberOf(value)) * kMsPerDay + MillisecondsOf(value));
    dataset_.FieldChanged();
}

void DatasetField::SetAsString(std::string_view value) {
    if (type_ == FieldType::ftString) return StoreText(value);
    // An empty value clears a number field instead of being parsed.
    if (value.empty()) return Clear();
    const std::string text(value);
    switch (type_) {
        case FieldType::ftFloat:
        case FieldType::ftCurrency: {
            auto v = ParseFloat(text);
            if (!v) throw EDatabaseError(texts::NotAFloat(text));
            return SetAsFloat(*v);
        }
        case FieldType::ftDate:
        case FieldType::ftTime:
        case FieldType::ftDateTime: {
            auto v = ParseDateTime(text);
            if (!v) throw EDatabaseError(texts::NotADateTime(text));
            return SetAsDateTime(*v);
        }
        case FieldType::ftBoolean: {
            // Only these six spellings are accepted; anything else is refused.
            if (text == "True" || text == "true" || text == "1") return SetAsBoolean(true);
            if (text == "False" || text == "false" || text == "0") return SetAsBoolean(false);
            throw EDatabaseError(texts::NotABoolean(text, fieldName_));
        }
        default: {
            auto v = ParseInteger(text);
            if (!v) throw EDatabaseError(texts::NotAnInteger(text));
            return SetAsLargeInt(*v);
        }
    }
}

void DatasetField::Clear() {
    // Writing an empty value leaves the stored bytes as they were; it still needs a record
    // being edited or inserted.
    WritableData();
    // Listeners are told of the change even though the bytes stayed the same.
    dataset_.FieldChanged();
}

}  // namespace wt
