// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the file in IndexFields order: the record comparison, the placing of a posted
// record, MoveRecord, sorting, and the bookmarks that follow their records.
#include <algorithm>
#include <numeric>

#include "catalogue/zDataset.h"
#include "texts/UserTexts.h"

namespace wt {

namespace {

// Upper-cases a to z only, then compares bytes.
int CompareFoldedBytes(const std::string& a, const std::string& b) {
    // Compares the common length first; when one text is a prefix of the other, the shorter sorts
    // first.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto fold = [](char c) {
            auto u = static_cast<unsigned char>(c);
            // Only a to z move by 32; bytes of 0x80 and above stay as they are and are compared as
            // unsigned values.
            return static_cast<unsigned char>(u >= 'a' && u <= 'z' ? u - 32 : u);
        };
        unsigned char x = fold(a[i]), y = fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Reduces std::string::compare to -1, 0 or 1.
int CompareBytes(const std::string& a, const std::string& b) {
    int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

template <typename T>
int Sign(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

// Compares the two records field by field in indexFields_ order; the first field that differs
// decides. Types not listed in the switch are compared through their StringIn text. r starts at 0,
// so an OnCompareRecords handler that leaves it alone makes that field equal. Example for the
// folded branch: "abc" and "ABC" fold equal, then CompareBytes puts "ABC" first because 'A' is
// below 'a'.
int TzDataset::CompareRecords(const unsigned char* a, const unsigned char* b) {
    for (DatasetField* field : indexFields_) {
        int r = 0;
        switch (field->DataType()) {
            case FieldType::ftSmallint:
            case FieldType::ftInteger:
            case FieldType::ftWord: r = Sign(field->IntegerIn(a), field->IntegerIn(b)); break;
            case FieldType::ftFloat:
            case FieldType::ftCurrency: r = Sign(field->FloatIn(a), field->FloatIn(b)); break;
            case FieldType::ftDate:
            case FieldType::ftTime:
            case FieldType::ftDateTime: r = Sign(field->DateTimeIn(a), field->DateTimeIn(b)); break;
            default: {
                const std::string x = field->StringIn(a), y = field->StringIn(b);
                if (OnCompareRecords) {
                    OnCompareRecords(*field, x, y, r);
                } else if (indexCaseSensitive_) {
                    r = CompareBytes(x, y);
                } else {
                    // Equal when folded: the unchanged texts decide, so different texts
                    // never count as equal.
                    r = CompareFoldedBytes(x, y);
                    if (r == 0) r = CompareBytes(x, y);
                }
            }
        }
        if (r != 0) return r;
    }
    return 0;
}

// Moves the record at 1-based position a to its sorted place, assuming every other record is
// already in order. Its neighbour after it decides the direction; the last record can only move
// back and the first only forward. Example with keys 5, 1, 3, 7 and a = 1: 5 is greater than 1, 3
// but not 7, so b stops at 4 and the record goes to position 3. Moving either way stops at an
// equal record.
void TzDataset::PlaceRecord(std::int32_t a) {
    const std::int32_t count = file_.RecordCount();
    if (a < 1 || a > count) return;
    // Positions here are 1-based, file records 0-based.
    auto rec = [this](std::int32_t position) { return file_.Record(position - 1); };
    bool forward;
    if (a >= count) forward = false;
    else if (a <= 1) forward = true;
    else {
        int r = CompareRecords(rec(a), rec(a + 1));
        if (r == 0) return;
        forward = r > 0;
    }
    std::int32_t target;
    if (forward) {
        std::int32_t b = a + 1;
        while (b <= count && CompareRecords(rec(a), rec(b)) > 0) ++b;
        target = b - 1;
    } else {
        std::int32_t i = a - 1;
        while (i >= 1 && CompareRecords(rec(i), rec(a)) > 0) --i;
        target = i + 1;
    }
    MoveRecord(a, target);
}

// Positions are 1-based; after the checks, equal or out-of-range positions and files of one record
// return without change. Bookmarks follow the records and the moved record becomes current.
void TzDataset::MoveRecord(std::int32_t from, std::int32_t to) {
    CheckActive();
    CheckWritable();
    const std::int32_t count = file_.RecordCount();
    if (count <= 1 || from == to || from < 1 || to < 1 || from > count || to > count) return;
    file_.MoveRecord(from - 1, to - 1);
    MoveBookmarks(from - 1, to - 1);
    SetCurrent(to - 1);
    NoteChange(false, -1);
}

// Sorts a list of record indices, stable so equal records keep their order; order[i] is the old
// index of the record now at i. newPlace inverts it: order 2, 0, 1 gives newPlace[2] = 0,
// newPlace[0] = 1, newPlace[1] = 2, which tracked bookmarks then take up.
void TzDataset::SortRecords() {
    CheckActive();
    if (readOnly_) throw EzDatasetError(texts::kSortNeedsReadWrite);
    CheckBrowseMode();
    const std::int32_t count = file_.RecordCount();
    std::vector<std::int32_t> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](std::int32_t x, std::int32_t y) {
        return CompareRecords(file_.Record(x), file_.Record(y)) < 0;
    });
    file_.Reorder(order);
    std::vector<std::int32_t> newPlace(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) newPlace[static_cast<std::size_t>(order[i])] = static_cast<std::int32_t>(i);
    for (auto& b : bookmarks_)
        if (b.tracked && *b.index >= 0 && *b.index < count) *b.index = newPlace[static_cast<std::size_t>(*b.index)];
    NoteChange(false, -1);
    filteredCount_ = -1;
    First();
}

// While inactive only the text is kept. When active, the list is parsed first so a bad name throws
// before anything changes. The text is compared as given, so a different spelling of the same list
// counts as a change; an empty text clears the order without moving records, and read-only data
// sets refuse only when a sort would follow.
void TzDataset::SetIndexFields(std::string_view text) {
    if (!Active()) {
        indexFieldsText_ = std::string(text);
        return;
    }
    std::vector<DatasetField*> parsed = ParseFieldList(text, true);
    const bool changed = text != indexFieldsText_;
    if (changed && !text.empty() && readOnly_)
        throw EzDatasetError(texts::kSortNeedsReadWrite);
    indexFieldsText_ = std::string(text);
    indexFields_ = std::move(parsed);
    if (changed && !text.empty()) SortRecords();
}

// Re-sorts only when the data set is active with index fields; read-only refuses before the value
// changes.
void TzDataset::SetIndexCaseSensitive(bool value) {
    if (indexCaseSensitive_ == value) return;
    if (Active() && !indexFields_.empty() && readOnly_)
        throw EzDatasetError(texts::kSortNeedsReadWrite);
    indexCaseSensitive_ = value;
    if (Active() && !indexFields_.empty()) SortRecords();
}

void TzDataset::NoteChange(bool newRecord, std::int32_t index) {
    ++changeCount_;
    lastChangeNewRecord_ = newRecord;
    lastPostedIndex_ = index;
}

// ---------------------------------------------------------------- bookmarks

BookmarkHandle TzDataset::GetBookmark() {
    // The handle is a pointer to a heap integer owned by bookmarks_; it stays valid until
    // FreeBookmark and its value follows moves, sorts and deletions. With no current record it
    // holds -1, which GotoBookmark refuses.
    CheckActive();
    bookmarks_.push_back({std::make_unique<std::int32_t>(hasCurrent_ ? index_ : -1), true});
    return bookmarks_.back().index.get();
}

// A null handle or one whose record was deleted reads as -1 and throws before browse mode is
// checked.
void TzDataset::GotoBookmark(BookmarkHandle bookmark) {
    CheckActive();
    std::int32_t index = bookmark != nullptr ? *bookmark : -1;
    if (index < 0 || index >= file_.RecordCount())
        throw EzDatasetError(texts::BookmarkNotFound(index));
    CheckBrowseMode();
    Fire(BeforeScroll);
    SetCurrent(index);
    Fire(AfterScroll);
}

// An unknown handle is ignored; after erasing, the freed handle points to released memory.
void TzDataset::FreeBookmark(BookmarkHandle bookmark) {
    auto it = std::find_if(bookmarks_.begin(), bookmarks_.end(),
                           [bookmark](const Bookmark& b) { return b.index.get() == bookmark; });
    if (it != bookmarks_.end()) bookmarks_.erase(it);
}

// Example: from 1 to 4 puts the bookmark at 1 on 4 and shifts those at 2 to 4 down by one; from 4
// to 1 shifts those at 1 to 3 up by one.
void TzDataset::MoveBookmarks(std::int32_t from, std::int32_t to) {
    for (auto& b : bookmarks_) {
        if (!b.tracked) continue;
        std::int32_t& i = *b.index;
        if (i == from) i = to;
        else if (from < to && i > from && i <= to) --i;
        else if (to < from && i >= to && i < from) ++i;
    }
}

// Bookmarks after the deleted record shift down by one; untracked ones are left at -1.
void TzDataset::DropBookmark(std::int32_t deleted) {
    for (auto& b : bookmarks_) {
        if (!b.tracked) continue;
        std::int32_t& i = *b.index;
        if (i == deleted) {
            // The record is gone: the bookmark no longer names any record.
            b.tracked = false;
            i = -1;
        } else if (i > deleted) {
            --i;
        }
    }
}

}  // namespace wt
