// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DatasetFilter.h"

#include "catalogue/FieldText.h"
#include "catalogue/zDataset.h"
#include "platform/StringList.h"
#include "texts/UserTexts.h"

namespace wt {

namespace {

// Runs of these characters form one token, so "<=" and "<>" come out whole; a run such as "=<" is
// also one token and is then refused by Parse as an operator.
bool IsOpChar(char c) { return c == '<' || c == '=' || c == '>'; }

// quoted marks text that came from between quotes, so Parse's word check never takes a quoted
// 'and', 'or' or 'not' as a keyword.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits on spaces into words, operator runs and quoted texts, with no escape inside quotes: the
// next quote closes the text. Example: "age>=3 and name='a b'" gives age, >=, 3, and, name, =, and
// the quoted text "a b". A quote with no closing quote throws.
std::vector<Token> Tokenize(const std::string& filter) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < filter.size()) {
        char c = filter[i];
        if (c == ' ') {
            ++i;
        } else if (c == '\'') {
            std::size_t end = filter.find('\'', i + 1);
            if (end == std::string::npos) throw EzDatasetError(texts::MissingEndOfString(filter));
            tokens.push_back({filter.substr(i + 1, end - i - 1), true});
            i = end + 1;
        } else if (IsOpChar(c)) {
            std::size_t end = i;
            while (end < filter.size() && IsOpChar(filter[end])) ++end;
            tokens.push_back({filter.substr(i, end - i), false});
            i = end;
        } else {
            std::size_t end = i;
            while (end < filter.size() && filter[end] != ' ' && !IsOpChar(filter[end]) && filter[end] != '\'') ++end;
            tokens.push_back({filter.substr(i, end - i), false});
            i = end;
        }
    }
    return tokens;
}

[[noreturn]] void RefuseEnding(const std::string& word) {
    throw EzDatasetError(texts::FilterCannotEndWith(word));
}

// Uses only == and < of T, so one template serves long long, double and std::string; Le, Gt and Ge
// are built from < with the arguments swapped or negated.
template <typename T>
bool Holds(FilterExpression::Op op, const T& a, const T& b) {
    switch (op) {
        case FilterExpression::Op::Eq: return a == b;
        case FilterExpression::Op::Ne: return !(a == b);
        case FilterExpression::Op::Lt: return a < b;
        case FilterExpression::Op::Le: return !(b < a);
        case FilterExpression::Op::Gt: return b < a;
        case FilterExpression::Op::Ge: return !(a < b);
    }
    // Reached only for an Op value outside the enumerators.
    return false;
}

}  // namespace

// Reads the tokens as repeated groups of "[not] name operator value" separated by "and" or "or";
// the join word read after a condition is stored in the next condition. Any token out of place
// throws EzDatasetError.
std::unique_ptr<FilterExpression> FilterExpression::Parse(const std::string& text, TzDataset& dataset) {
    auto expression = std::make_unique<FilterExpression>();
    std::vector<Token> tokens = Tokenize(text);
    std::size_t i = 0;
    // Only an unquoted token counts as a keyword.
    auto word = [&](std::size_t k, const char* w) { return k < tokens.size() && !tokens[k].quoted && tokens[k].text == w; };
    Join join = Join::And;
    while (i < tokens.size()) {
        Condition c;
        c.join = join;
        if (word(i, "not")) {
            c.negated = true;
            if (++i >= tokens.size()) RefuseEnding("not");
        }
        const std::string& name = tokens[i].text;
        c.field = dataset.FindField(name);
        if (c.field == nullptr)
            throw EzDatasetError(texts::FilterFieldNotFound(text, name));
        if (i + 1 >= tokens.size()) RefuseEnding(name);
        const std::string& op = tokens[i + 1].text;
        if (op == "=") c.op = Op::Eq;
        else if (op == "<>") c.op = Op::Ne;
        else if (op == "<") c.op = Op::Lt;
        else if (op == "<=") c.op = Op::Le;
        else if (op == ">") c.op = Op::Gt;
        else if (op == ">=") c.op = Op::Ge;
        else throw EzDatasetError(texts::FilterBadOperator(op));
        if (i + 2 >= tokens.size()) RefuseEnding(op);
        std::string value = tokens[i + 2].text;
        // The field's type decides how the value token is stored: text in text, everything else in
        // number. Example for text: the value "sm*" sets prefix and stores "sm".
        switch (c.field->DataType()) {
            case FieldType::ftString:
                if (!value.empty() && value.back() == '*') {
                    c.prefix = true;
                    value.pop_back();
                }
                c.text = AsciiLower(value);
                break;
            case FieldType::ftFloat:
            case FieldType::ftCurrency: {
                auto v = ParseFloat(value);
                if (!v) throw EzDatasetError(texts::FilterBadValue(value));
                c.number = *v;
                break;
            }
            case FieldType::ftDate:
            case FieldType::ftTime:
            case FieldType::ftDateTime: {
                auto v = ParseDateTime(value);
                if (!v) throw EzDatasetError(texts::FilterBadValue(value));
                c.number = *v;
                break;
            }
            case FieldType::ftBoolean: {
                // Booleans become 1LL or 0LL, so Test compares them through IntegerIn like
                // integers.
                if (value == "true" || value == "1") c.number = 1LL;
                else if (value == "false" || value == "0") c.number = 0LL;
                else throw EzDatasetError(texts::FilterBadValue(value));
                break;
            }
            // Every other type, the integer ones included, takes an integer value.
            default: {
                auto v = ParseInteger(value);
                if (!v) throw EzDatasetError(texts::FilterBadValue(value));
                c.number = static_cast<long long>(*v);
            }
        }
        expression->conditions_.push_back(std::move(c));
        // Steps over the name, operator and value of the condition just stored.
        i += 3;
        if (i >= tokens.size()) break;
        if (word(i, "and")) join = Join::And;
        else if (word(i, "or")) join = Join::Or;
        else throw EzDatasetError(texts::FilterBadSyntax(tokens[i].text));
        const std::string joinWord = tokens[i].text;
        ++i;
        if (i >= tokens.size()) RefuseEnding(joinWord);
    }
    return expression;
}

// The alternative Parse put in number picks the comparison: long long through IntegerIn, double
// through FloatIn for float and currency or DateTimeIn for date types, and no number through
// lower-cased text. With prefix, stored text longer than the key is cut to its length: "smith"
// against "sm" compares "sm" with "sm" and is equal; shorter stored text is compared whole.
bool FilterExpression::Test(const Condition& c, const unsigned char* record) const {
    bool result;
    if (auto v = std::get_if<long long>(&c.number)) {
        result = Holds(c.op, static_cast<long long>(c.field->IntegerIn(record)), *v);
    } else if (auto d = std::get_if<double>(&c.number)) {
        double stored = c.field->DataType() == FieldType::ftFloat || c.field->DataType() == FieldType::ftCurrency
                            ? c.field->FloatIn(record)
                            : c.field->DateTimeIn(record);
        result = Holds(c.op, stored, *d);
    } else {
        std::string stored = AsciiLower(c.field->StringIn(record));
        if (c.prefix && stored.size() > c.text.size()) stored.resize(c.text.size());
        result = Holds(c.op, stored, c.text);
    }
    return c.negated ? !result : result;
}

// Conditions are tested against the data set's active record buffer. Example beyond the comment:
// in "a or b and c" with a true, b is skipped and c alone decides the result.
bool FilterExpression::Evaluate(TzDataset& dataset) const {
    const unsigned char* record = dataset.ActiveBuffer();
    try {
        bool result = true;
        for (std::size_t k = 0; k < conditions_.size(); ++k) {
            const Condition& c = conditions_[k];
            // A condition whose outcome cannot change the result so far is skipped, but
            // evaluation goes on: "a and b or c" is (a and b) or c, read left to right.
            if (k > 0 && ((!result && c.join == Join::And) || (result && c.join == Join::Or))) continue;
            result = Test(c, record);
        }
        return result;
    } catch (const std::exception&) {
        throw EzDatasetError(texts::kFilterBadOperation);
    }
}

}  // namespace wt
