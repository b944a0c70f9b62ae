// SPDX-License-Identifier: GPL-3.0-or-later
// The table of user texts holds each plain text once (two names with the same text mean a
// message written twice, which then drifts apart when one of them is corrected), and its texts
// with values in them read as the product writes them.
#include <gtest/gtest.h>

#include "texts/UserTexts.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One constant read from a header: its identifier, its literal value after the pieces are joined
// and escapes are resolved, and the header's file name, which the failure messages print.
struct NamedText {
    std::string name;
    std::string text;
    std::string header;
};

// The value of a run of adjacent C string literals ("a" "b"), escapes resolved.
std::string LiteralValue(const std::string& source) {
    // The text is built character by character. The `inside` flag toggles at each quote that is
    // not escaped, and anything outside quotes (the spaces or newlines between adjacent literals)
    // is dropped, so `"a" "b"` gives "ab".
    std::string value;
    bool inside = false;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (!inside) {
            if (c == '"') inside = true;
            continue;
        }
        if (c == '"') {
            inside = false;
        } else if (c == '\\' && i + 1 < source.size()) {
            // The pre-increment consumes the escaped character, so an escaped quote never ends the
            // literal.
            const char e = source[++i];
            value += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
            value += c;
        }
    }
    return value;
}

std::vector<NamedText> PlainTexts() {
    std::vector<NamedText> texts;
    // This matches only `inline const char* const kName = Tr("..." ...);`. Group 1 is the name and
    // group 2 the run of literals, so TrN texts and texts built by functions are not collected
    // here.
    const std::regex constant(
        R"(inline\s+const\s+char\s*\*\s*const\s+(k\w+)\s*=\s*Tr\(((?:\s*"(?:[^"\\]|\\.)*")+)\s*\)\s*;)");
    // Directory order is unspecified, so which of two equal texts is reported as the earlier one
    // can vary between runs. Files other than .h are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(WAVETRAP_TEXTS_FOLDER)) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream content;
        content << in.rdbuf();
        const std::string source = content.str();
        // Each match adds one entry. A header without matching constants adds nothing.
        for (std::sregex_iterator it(source.begin(), source.end(), constant), end; it != end; ++it)
            texts.push_back({(*it)[1].str(), LiteralValue((*it)[2].str()), entry.path().filename().string()});
    }
    return texts;
}

TEST(UserTexts, EachPlainTextIsWrittenOnce) {
    const std::vector<NamedText> texts = PlainTexts();
    // An empty list would let the duplicate check pass without checking anything, so the test
    // stops here.
    ASSERT_FALSE(texts.empty()) << "no texts read from " << WAVETRAP_TEXTS_FOLDER;
    std::map<std::string, const NamedText*> byText;
    std::map<std::string, const NamedText*> byName;
    for (const NamedText& t : texts) {
        // emplace keeps the first entry and returns it on a clash, so the message can name both
        // constants. Texts are compared after joining, so the same text split differently across
        // lines is still caught.
        const auto [sameText, newText] = byText.emplace(t.text, &t);
        EXPECT_TRUE(newText) << t.name << " (" << t.header << ") holds the same text as " << sameText->second->name
                             << " (" << sameText->second->header << "): \"" << t.text << "\"";
        // The same constant name defined in two headers is a separate failure.
        const auto [sameName, newName] = byName.emplace(t.name, &t);
        EXPECT_TRUE(newName) << t.name << " is defined in " << t.header << " and in " << sameName->second->header;
    }
}

// Every literal of the table is a message id (inside Tr or TrN), so that the catalogues
// (po/) hold every text; the catalogue test (catalogue_test.sh) checks they translate each.
TEST(UserTexts, EveryLiteralOfTheTableIsTranslatable) {
    // Comments are removed so literals inside them are not flagged, and #include lines are removed
    // because their paths are quoted.
    const std::regex comment(R"(//[^\n]*)");
    const std::regex include(R"(#include[^\n]*)");
    const std::regex literals(R"((?:"(?:[^"\\]|\\.)*"\s*)+)");
    // Tr( or TrN( followed by a run of literals, with an optional second run after a comma, is
    // erased. Any literal left over afterwards was shown without translation.
    const std::regex translated(R"(\b(?:Tr|TrN)\(\s*(?:"(?:[^"\\]|\\.)*"\s*)+(?:,\s*(?:"(?:[^"\\]|\\.)*"\s*)+)?)");
    int headers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(WAVETRAP_TEXTS_FOLDER)) {
        const std::string name = entry.path().filename().string();
        // Only headers ending in "Texts.h" are scanned, leaving out UserTexts.h. The size check
        // comes first so that substr is never given a start past the end.
        if (name.size() < 7 || name.substr(name.size() - 7) != "Texts.h" || name == "UserTexts.h") continue;
        ++headers;
        std::ifstream in(entry.path());
        std::stringstream content;
        content << in.rdbuf();
        std::string code = std::regex_replace(content.str(), comment, "");
        code = std::regex_replace(code, include, "");
        code = std::regex_replace(code, translated, "");
        for (std::sregex_iterator it(code.begin(), code.end(), literals), end; it != end; ++it)
            ADD_FAILURE() << name << ": " << it->str() << " is shown untranslated; write it as Tr(...)";
    }
    // A wrong folder or renamed headers would scan nothing and pass, so at least 8 headers must
    // have been read.
    EXPECT_GE(headers, 8);
}

// %n takes the n-th value, counting from 1, and numbers are written in decimal. A % that is not
// followed by a value number, or whose number has no value, stays as written.
TEST(UserTexts, FormatPutsValuesWhereTheTextSays) {
    using wt::texts::Format;
    EXPECT_EQ(Format("Cannot rename \"%1\" to \"%2\". %3", {"a", "b", "gone"}), "Cannot rename \"a\" to \"b\". gone");
    EXPECT_EQ(Format("%2 before %1", {"one", "two"}), "two before one");  // a translation may reorder
    EXPECT_EQ(Format("No data for %1 ms, %2 left", {3000LL, std::size_t{7}}), "No data for 3000 ms, 7 left");
    EXPECT_EQ(Format("100% of %1, %3 stays", {"it"}), "100% of it, %3 stays");
    EXPECT_EQ(Format("%1", {"%2"}), "%2") << "a value is not read again for places";
}

// First LiteralValue is checked on its own: `"a\rb"` joined with `"\"c\""` gives a, CR, b, then c
// in quotes. Then a real header text that spans two literals must come out whole.
TEST(UserTexts, ReaderSeesEscapesAndJoinedLiterals) {
    // The check above is only as good as its reading of the headers.
    EXPECT_EQ(LiteralValue(R"("a\rb" "\"c\"")"), "a\rb\"c\"");
    const std::vector<NamedText> texts = PlainTexts();
    bool sawJoined = false;
    // Only the last entry with this name sets the flag.
    for (const NamedText& t : texts)
        if (t.name == "kNoUpdateServer")
            sawJoined = t.text.find("from.\rEnter the address") != std::string::npos;
    EXPECT_TRUE(sawJoined) << "a text written over two lines was not read whole";
}

// The texts with values that no behaviour test reads word for word: how the values sit in them.
TEST(UserTexts, TextsWithValuesReadAsTheProductWritesThem) {
    using namespace wt::texts;
    // Each call runs once, when the array is built. With an empty reason, HttpErrorStatus drops
    // both the reason and its space, and FoundStations picks the singular form for 1.
    const std::pair<std::string, std::string> cases[] = {
        {DailyAt("20:00"), "Daily at 20:00"},
        {DaysAt("Mon, Fri", "20:00:30"), "Mon, Fri at 20:00:30"},
        {NowUntil("22:00"), "now, until 22:00"},
        {DeleteScheduleQuestion("Loop FM"), "Delete the scheduled recording of Loop FM?"},
        {ScheduleCouldNotStart("Loop FM", "Disk full"), "The scheduled recording of Loop FM could not start:\rDisk full"},
        {HttpErrorStatus(404, "Not Found", "http://127.0.0.1/x"), "HTTP error 404 Not Found (http://127.0.0.1/x)"},
        {HttpErrorStatus(500, "", "http://127.0.0.1/x"), "HTTP error 500 (http://127.0.0.1/x)"},
        {CouldNotConnect("Connection refused", "http://127.0.0.1:9/"), "Could not connect: Connection refused (http://127.0.0.1:9/)"},
        {NoDataFor(3000, "http://127.0.0.1/x"), "No data for 3000 ms (http://127.0.0.1/x)"},
        {CannotRename("/a/cfg.dat", "/a/cfg.dat.damaged-1", "Permission denied"),
         "Cannot rename \"/a/cfg.dat\" to \"/a/cfg.dat.damaged-1\". Permission denied"},
        {FileFailure(kCannotCreateFolder, "/music/Jazz", "No space left on device"),
         "Cannot create folder \"/music/Jazz\". No space left on device"},
        {ListTooLarge("/tmp/big.m3u"), "\"/tmp/big.m3u\" is too large for a station list (over 64 MB)."},
        {NoDirectoryServerFound("all.api.radio-browser.info"),
         "No radio-browser server found: all.api.radio-browser.info could not be resolved."},
        {FoundStations(1), "Found 1 station."},
        {FoundStations(2), "Found 2 stations."},
        {SourceStreams("directory listing", 1), "directory listing: 1 stream"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

}  // namespace
