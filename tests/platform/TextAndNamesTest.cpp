// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileNames.h"
#include "platform/StringList.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

namespace wt {
namespace {

TEST(TextEncoding, KeepsUtf8AndConvertsWindows1252) {
    // Valid UTF-8 passes through unchanged. Text that is not valid UTF-8 is read as Windows-1252,
    // and each of its bytes is re-encoded.
    EXPECT_EQ(DecodeText("Caf\xC3\xA9"), "Caf\xC3\xA9");
    EXPECT_EQ(DecodeText("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // a UTF-16 surrogate
    // The limit is in bytes, and a multi-byte sequence is never split. A limit of 2 would end
    // inside the two-byte sequence after "a", so that sequence is dropped whole. A limit past the
    // end returns the whole text.
    EXPECT_EQ(TruncateUtf8("a\xC3\xA9", 2), "a");
    EXPECT_EQ(TruncateUtf8("abc", 5), "abc");
}

TEST(FileNames, SanitisesNamesFromTheNetwork) {
    struct Case { const char* in; const char* suffix; std::string out; };
    // Separators and characters that Windows forbids become "_", and a name made only of dots
    // becomes underscores. An empty name becomes "_" only when no suffix follows it.
    const Case cases[] = {
        {"AC/DC - T.N.T.", ".mp3", "AC_DC - T.N.T..mp3"},
        {"a\\b:c*d?e\"f<g>h|i", ".mp3", "a_b_c_d_e_f_g_h_i.mp3"},
        {"..", "", "__"},
        {".", "", "_"},
        {"", "", "_"},
        {"", ".mp3", ".mp3"},
        {"tab\there", "", "tab_here"},
        {"csi\xC2\x9B" "31m nel\xC2\x85 pad\xC2\x80 del\x7F", "", "csi_31m nel_ pad_ del_"},  // C1 as C0
        {"cp\x81" "1252", "", "cp_1252"},  // Windows-1252 0x81 decodes to U+0081
        {"\xC2\xA0nbsp \xC3\x85", "", "\xC2\xA0nbsp \xC3\x85"},  // not controls
    };
    for (const auto& c : cases) EXPECT_EQ(SanitizeFileName(c.in, c.suffix), c.out) << c.in;

    // 302 title bytes plus the suffix overflow kMaxFileNameBytes. The cut falls on the title, so
    // the result fills the limit exactly and still ends in the suffix.
    std::string longTitle(300, 'x');
    longTitle += "\xC3\xA9";
    std::string name = SanitizeFileName(longTitle, ".mp3");
    EXPECT_EQ(name.size(), kMaxFileNameBytes);
    EXPECT_EQ(name.substr(name.size() - 4), ".mp3");
    std::string accents;
    // 400 bytes of two-byte sequences. The cut may stop short of the limit so the name stays valid
    // UTF-8.
    for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
    name = SanitizeFileName(accents, ".mp3");
    EXPECT_LE(name.size(), kMaxFileNameBytes);
    EXPECT_TRUE(IsValidUtf8(name));
}

TEST(StringList, SplitsAnyLineEndAndJoinsWithCrLf) {
    // CRLF, LF and CR each end one line. A final line end adds no empty line, but an empty line
    // before it is kept, and empty input gives no lines. JoinLinesCrLf ends the last line as well.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_EQ(JoinLinesCrLf({"x", "y"}), "x\r\ny\r\n");
    EXPECT_TRUE(EqualsIgnoreCase("Rock", "rOCK"));
    EXPECT_FALSE(EqualsIgnoreCase("\xC3\x89", "\xC3\xA9"));  // only A..Z fold
    EXPECT_LT(CompareIgnoreCase("abc", "ABD"), 0);
    EXPECT_TRUE(ContainsIgnoreCase("THE BEATLES - HELP", "beatles"));
}

}  // namespace
TEST(StringList, TrimTakesOnlyTheGivenBlanksFromBothEnds) {
    struct Case {
        std::string_view text, blanks, trimmed;
    };
    const Case cases[] = {
        {" \tName: value \r\n", " \t\r\n", "Name: value"},
        {"\r\n", " \t\r\n", ""},
        {"", " ", ""},
        {"  12\t", " ", "12\t"},  // a tab is not a blank where only spaces are
        {"a b", " ", "a b"},
    };
    // Only characters listed in blanks are removed, and only from the ends. The one-argument form
    // below strips spaces, tabs and newlines.
    for (const Case& c : cases) EXPECT_EQ(Trim(c.text, c.blanks), c.trimmed) << c.text;
    EXPECT_EQ(Trim("\t x \n"), "x");
}

}  // namespace wt
