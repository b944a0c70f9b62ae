// SPDX-License-Identifier: GPL-3.0-or-later
#include "Csv.h"

namespace wt::csv {

// Reads the text in one pass, character by character. A quote opens a quoted field only as a
// field's first character; elsewhere it is kept as text, so a"b stays a"b.
std::vector<Row> Parse(std::string_view text) {
    // Drops a leading UTF-8 byte order mark so that it does not become part of the first field.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool inQuotes = false, fieldStarted = false;
    // line counts record ends and the line breaks inside quoted fields, so quoteLine names the
    // line where an unterminated quote opened.
    int line = 1, quoteLine = 0;
    auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
        fieldStarted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                // Inside quotes, a doubled quote stands for one literal quote, and the second one
                // is skipped.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    // This closes the quote, but fieldStarted stays true, so any characters up to
                    // the next comma join the same field: "ab"c gives abc.
                    inQuotes = false;
                }
            } else {
                if (c == '\n') ++line;
                field += c;
            }
        } else if (c == '"' && !fieldStarted) {
            inQuotes = fieldStarted = true;
            quoteLine = line;
        } else if (c == ',') {
            endField();
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one record end, and a lone CR or a lone LF ends a record too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endField();
            // An empty line still gives a row, holding one empty field.
            rows.push_back(std::move(row));
            row.clear();
            ++line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (inQuotes) throw CsvError("CSV line " + std::to_string(quoteLine) + ": unterminated quoted field");
    // This closes a last record that has no line break after it. Text that ends in a line break
    // adds no extra empty row, and a trailing comma adds an empty last field.
    if (fieldStarted || !row.empty()) {
        endField();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Quotes only the fields that need it and doubles their quotes, so a"b is written as "a""b". An
// empty row gives just CR LF.
std::string FormatRow(const Row& row) {
    std::string out;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) out += ',';
        const std::string& f = row[i];
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
    return out;
}

}  // namespace wt::csv
