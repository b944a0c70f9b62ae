// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI passes no word written out in place to the calls that put text in front of the user
// (captions, titles, hints, accessible names, messages and questions): such a text belongs in
// the table of user texts. Literals without a lower-case word in them (codec names such as
// "MP3", separators, formats) are not words and may stay.
#include <gtest/gtest.h>

#include "SourceScan.h"

#include <regex>
#include <string>
#include <vector>

namespace {

bool IsWordLiteral(const std::string& literal) {
    static const std::regex word("[A-Za-z]*[a-z][A-Za-z]*");
    static const std::regex twoLetters("[A-Za-z]{2}");
    for (std::sregex_iterator it(literal.begin(), literal.end(), word), end; it != end; ++it)
        if (std::regex_search(it->str(), twoLetters)) return true;
    return false;
}

// "file:line: literal" for every word literal among the arguments of a text-bearing call in
// code (comments already blanked out).
std::vector<std::string> WordLiteralsInTextCalls(const std::string& path, const std::string& code) {
    static const std::regex call(
        R"(\b(setText|setToolTip|setWindowTitle|setStatusTip|setWhatsThis|setPlaceholderText|setAccessibleName|)"
        R"(setSuffix|setPrefix|setSpecialValueText|addTab|addAction|addItem|addItems|setHeaderLabels|addRow|)"
        R"(ShowMessage|AskYesNo|InputText|ChooseFolder|ChooseFile|QLabel|QPushButton|QCheckBox|QGroupBox|)"
        R"(QRadioButton|QAction|QMenu)\s*\()");
    std::vector<std::string> found;
    for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
        int depth = 0;
        for (std::size_t j = it->position() + it->length() - 1; j < code.size(); ++j) {
            if (code[j] == '"') {
                std::size_t k = j + 1;
                while (k < code.size() && code[k] != '"') k += code[k] == '\\' ? 2 : 1;
                const std::string literal = code.substr(j, k + 1 - j);
                if (IsWordLiteral(literal)) {
                    found.push_back(path + ":" + std::to_string(wt::test::LineAt(code, j)) + ": " + literal);
                }
                j = k;
            } else if (code[j] == '\'') {
                std::size_t k = j + 1;
                while (k < code.size() && code[k] != '\'') k += code[k] == '\\' ? 2 : 1;
                j = k;
            } else if (code[j] == '(') {
                ++depth;
            } else if (code[j] == ')' && --depth == 0) {
                break;
            }
        }
    }
    return found;
}

TEST(GuiLiterals, TextBearingCallsTakeTheirWordsFromTheTable) {
    std::vector<std::string> found;
    const int files = wt::test::ForEachSourceFile(
        {WAVETRAP_UI_FOLDER, WAVETRAP_APP_FOLDER}, [&](const std::string& path, const std::string& code) {
            const auto more = WordLiteralsInTextCalls(path, code);
            found.insert(found.end(), more.begin(), more.end());
        });
    ASSERT_GT(files, 0) << "no GUI sources read";
    for (const std::string& place : found) ADD_FAILURE() << "a user text written in place: " << place;
}

TEST(GuiLiterals, TheCheckSeesWordsInCallsAndNothingElse) {
    const std::string source = R"(
        button->setText(QStringLiteral("Add to Favorites"));   // flagged
        dialogs.ShowMessage(this, MessageKind::Error,
                            QString::fromLatin1("Unable to play"));  // flagged, over two lines
        label->setText(QString::number(n) + " KB");            // a unit, no lower-case word
        box->addItems({"", "MP3", "AAC+"});                     // codec names: not words
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));   // not a text-bearing call
        title->setText(QString::fromLatin1(texts::kAbout));     // from the table
        // setText("in a comment") is not code
    )";
    const std::vector<std::string> found = WordLiteralsInTextCalls("x.cpp", wt::test::CodeOf(source));
    ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0], "x.cpp:2: \"Add to Favorites\"");
    EXPECT_EQ(found[1], "x.cpp:4: \"Unable to play\"");
}

}  // namespace
