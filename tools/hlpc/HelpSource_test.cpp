/*
 * Tests CompileHelpSource from both sides. One source using the notation's main forms is compiled
 * and its model compared piece by piece, then a table of short broken sources must each raise
 * EHelpSource with the right line and message. The sources are strings in memory, so no files are
 * needed.
 */
#include "HelpSource.h"

#include <gtest/gtest.h>

namespace {
// A raw string, so the backslashes reach the compiler as written. The keywords end in ';' on
// purpose, and topic one links to topics defined after it.
const char* kGood = R"(; a comment
@help Test help
@contents
+ Book
  - one
  + Inner
    - two
- three

@topic one
@title Topic one
@context 1000
@keywords alpha; beta gamma;
= A heading
Plain **bold** and //italic// text
on two lines, see [[two]] and [[three|the third]].

* a bullet
  that goes on
* \*starred\* and \[[not a link]]

@topic two
@title Topic two
Text.

@topic three
@title Topic three
@context 1020
Text.
)";

TEST(HelpSource, CompilesTheNotation) {
    THelpFile f = CompileHelpSource(kGood, "good");
    EXPECT_EQ(f.Title, "Test help");
    // ASSERT rather than EXPECT, because the lines below index into the vector.
    ASSERT_EQ(f.Topics.size(), 3u);
    const THelpTopic& t = f.Topics[0];
    EXPECT_EQ(t.Context, 1000);
    EXPECT_EQ(t.Keywords, (std::vector<std::string>{"alpha", "beta gamma"}));
    ASSERT_EQ(t.Body.size(), 4u);
    EXPECT_EQ(t.Body[0], (THelpBlock{THelpBlockKind::Heading, {{"A heading", 0, -1}}}));
    // " text on two lines, see " comes from two source lines, joined by a blank and merged into
    // one run. [[two]] has no words and shows the title of topic two, index 1; [[three|the third]]
    // keeps its own.
    EXPECT_EQ(t.Body[1], (THelpBlock{THelpBlockKind::Paragraph,
                                     {{"Plain ", 0, -1},
                                      {"bold", hsBold, -1},
                                      {" and ", 0, -1},
                                      {"italic", hsItalic, -1},
                                      {" text on two lines, see ", 0, -1},
                                      {"Topic two", 0, 1},
                                      {" and ", 0, -1},
                                      {"the third", 0, 2},
                                      {".", 0, -1}}}));
    EXPECT_EQ(t.Body[2], (THelpBlock{THelpBlockKind::Bullet, {{"a bullet that goes on", 0, -1}}}));
    // The escaped characters lose their meaning and the backslashes are gone from the result.
    EXPECT_EQ(t.Body[3], (THelpBlock{THelpBlockKind::Bullet, {{"*starred* and [[not a link]]", 0, -1}}}));
    // Each entry is depth, book flag, title, topic index. A topic entry has no title of its own,
    // and a book has index -1. Indexes follow the order of the @topic lines.
    EXPECT_EQ(f.Contents, (std::vector<THelpContentsItem>{{0, true, "Book", -1},
                                                          {1, false, "", 0},
                                                          {1, true, "Inner", -1},
                                                          {2, false, "", 1},
                                                          {0, false, "", 2}}));
}

// Each bad source names the line of its fault.
TEST(HelpSource, FaultsAreReportedWithTheirLine) {
    // Both a and b are in the contents, so a case that must get as far as the contents check has
    // to define topic b as well.
    const std::string head = "@help H\n@contents\n- a\n- b\n@topic a\n@title A\n";  // topic a's text from line 7
    struct Case {
        std::string Source;
        int Line;
        const char* Message;
    };
    const Case cases[] = {
        {head + "Go to [[c]].\n@topic b\n@title B\nText.\n", 7, "unknown link target 'c'"},
        {head + "@context 7\nText.\n@topic b\n@title B\n@context 7\nText.\n", 11, "context 7 is already used by topic 'a' (line 7)"},
        {head + "Text.\n@topic a\n", 8, "topic 'a' is already defined at line 5"},
        {head + "Text.\n@topic b\n@title B\nText.\n@topic c\n@title C\nText.\n", 11, "topic 'c' is not in the contents"},
        {"@help H\n@contents\n- a\n- x\n@topic a\n@title A\nText.\n", 4, "unknown topic 'x'"},
        {head + "Some **bold\nthat goes on.\n\n@topic b\n@title B\nText.\n", 7, "bold text (**) is not closed"},
        {head + "Some //italic.\n@topic b\n@title B\nText.\n", 7, "italic text (//) is not closed"},
        {head + "A [[b link\n", 7, "not closed with ]]"},
        {head + "Text.\n@title Again\n", 8, "must come before the topic's text"},
        {head + "Text.\n@picture x\n", 8, "unknown statement @picture"},
        {"@help H\nStray text\n", 2, "text outside a topic"},
        {head + "@context 12a\n", 7, "whole number"},
        {head + "@context 0\n", 7, "whole number"},
        {"@help H\n@contents\n+ Book\n   - a\n", 4, "two blanks a level"},
        {"@help H\n@contents\n- a\n  - b\n", 4, "deeper than the line above allows"},
        {"@help H\n@contents\n- a\n+ Empty\n@topic a\n@title A\nText.\n", 4, "the book 'Empty' holds nothing"},
        {"@contents\n- a\n@topic a\n@title A\nText.\n", 1, "no @help line"},
        {"@help H\n@contents\n- a\n@topic a\nText.\n", 4, "topic 'a' has no @title"},
        {head + "Ends with \\\n", 7, "backslash ends the line"},
    };
    // ADD_FAILURE does not stop the test, so the remaining cases still run after a source is
    // wrongly accepted.
    for (const Case& c : cases) {
        try {
            CompileHelpSource(c.Source, "src");
            ADD_FAILURE() << "accepted: " << c.Message;
        } catch (const EHelpSource& e) {
            EXPECT_EQ(e.Line, c.Line) << e.Message;
            EXPECT_NE(e.Message.find(c.Message), std::string::npos) << e.Message;
            // rfind with position 0 tests for a prefix: the line must stand in the text of the
            // message as well as in the Line field.
            EXPECT_EQ(e.Message.rfind("src:" + std::to_string(c.Line) + ": ", 0), 0u) << e.Message;
        }
    }
}
}  // namespace
