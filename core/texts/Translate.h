// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Translation of the user texts through GNU gettext (libintl, part of the C library), so core,
// the tools and the window share one mechanism without Qt. The table's English texts are the
// message ids, kept as the product writes them; the catalogue of the user's language (from
// LANGUAGE, LC_ALL, LC_MESSAGES, LANG) gives the text shown. Without a catalogue for that
// language, or in the C locale, every text is the English one.
//
// The catalogues (po/<language>.po, compiled to <language>/LC_MESSAGES/wavetrap.mo) are looked
// for in "locale/" beside the program (the build tree, a portable folder), then in
// "../share/locale/" from the program's folder (an installed program).
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace wt::texts {

// The text in the user's language, or msgid itself when the catalogue has none. The result
// lives as long as the program.
const char* Tr(const char* msgid);
// The form for n of a text that depends on a count: English takes singular for 1, plural
// otherwise; the catalogue's plural rule decides for its language.
const char* TrN(const char* singular, const char* plural, unsigned long long n);

// A value put into a text: text as it is, a number in decimal.
class FormatArg {
public:
    FormatArg(std::string_view text) : text_(text) {}
    FormatArg(const std::string& text) : text_(text) {}
    FormatArg(const char* text) : text_(text) {}
    template <typename Number, std::enable_if_t<std::is_integral_v<Number>, int> = 0>
    FormatArg(Number n) : text_(std::to_string(n)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// pattern with %1 .. %9 replaced by the values in order (a translation may move them about).
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> values);

}  // namespace wt::texts
