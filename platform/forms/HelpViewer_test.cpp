/*
 * Drives the viewer from outside, through help commands and simulated input, and compares the
 * state it reports. Each test starts with a freshly written help file, and the fixture closes the
 * window at the end, because the window is global and would carry its topic and history into the
 * next test. Message boxes are collected in R, so failures can be checked by their text. The last
 * test turns to the help file that the build makes and checks the contexts and index entries it
 * must hold.
 */
#include "HelpViewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <fstream>

#include <gtest/gtest.h>

#include "Dialogs.h"
#include "HelpFile.h"

namespace {
THelpTopic Topic(const std::string& id, const std::string& title, int context, std::vector<std::string> keywords,
                 std::vector<THelpRun> runs) {
    return {id, title, context, std::move(keywords), {{THelpBlockKind::Paragraph, std::move(runs)}}};
}

// A different title is enough to change the bytes, which the test of a changed file uses.
THelpFile Fixture(const std::string& title = "Fixture help") {
    THelpFile f;
    f.Title = title;
    // Links and contents lines refer to these by position: 0 start, 1 scroll, 2 speed, 3 step. Two
    // topics have no context, and two share the keyword "speed" so that the index has to tell them
    // apart.
    f.Topics = {
        Topic("start", "Getting started", 0, {"introduction", "screen"},
              {{"Read about the ", 0, -1}, {"scroll bar", 0, 1}, {" and the ", 0, -1}, {"slider", hsBold, 2}}),
        Topic("scroll", "Frame scroll bar", 1010, {"scroll bar", "frames"}, {{"One frame at a time.", 0, -1}}),
        Topic("speed", "Speed slider", 1020, {"speed", "slider"}, {{"Slow to fast.", 0, -1}}),
        Topic("step", "Frame step", 0, {"speed", "frame step"}, {{"Skips frames; see ", 0, -1}, {"speed", 0, 2}}),
    };
    f.Contents = {{0, true, "Basics", -1}, {1, false, "", 0}, {0, true, "Animation", -1},
                  {1, false, "", 1},       {1, false, "", 2}, {1, false, "", 3}};
    return f;
}

// Leaving the function closes the stream, so all bytes are written out before the viewer reads the
// file.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class HelpViewerTest : public ::testing::Test {
protected:
    HelpViewerTest() : Path(::testing::TempDir() + "tarnwick_help_fixture.hlp") {
        WriteBytes(Path, WriteHelpFile(Fixture()));
    }
    ~HelpViewerTest() override {
        // Quitting does not read the file; it deletes the window, whatever file that shows.
        HelpCommand(Path, HELP_QUIT, 0);
        std::remove(Path.c_str());
    }
    std::string Path;
    TScriptedResponder R;
};

TEST_F(HelpViewerTest, EachCommandOpensItsTabAndTopic) {
    struct Case {
        int Command, Data;
        THelpTab Tab;
        const char* Topic;
    };
    // A new window starts on its Contents tab, which is why the context cases expect that tab. The
    // other two commands name no topic and get the first one in the contents.
    const Case cases[] = {
        {HELP_FINDER, 0, THelpTab::Contents, "start"},
        {HELP_PARTIALKEY, 0, THelpTab::Index, "start"},
        {HELP_CONTEXT, 1010, THelpTab::Contents, "scroll"},
        {HELP_CONTEXT, 1020, THelpTab::Contents, "speed"},
    };
    for (const Case& c : cases) {
        // Puts command and data into one number for failure messages: context 1010 under command 1
        // gives 11010.
        SCOPED_TRACE(c.Command * 10000 + c.Data);
        ASSERT_TRUE(HelpCommand(Path, c.Command, c.Data));
        THelpViewerState s = HelpViewerState();
        EXPECT_TRUE(s.Visible);
        EXPECT_EQ(s.WindowTitle, "Fixture help");
        EXPECT_EQ(s.Tab, c.Tab);
        EXPECT_EQ(s.TopicId, c.Topic);
        EXPECT_EQ(s.SearchText, "");
        // Each round needs a new window, as an open one would keep the topic of the round before.
        HelpCommand(Path, HELP_QUIT, 0);
        EXPECT_FALSE(HelpViewerState().Exists);
    }
    EXPECT_TRUE(R.Messages.empty());
    EXPECT_FALSE(HelpCommand(Path, 3, 0));  // not a command the viewer knows
}

TEST_F(HelpViewerTest, OneWindowIsReusedAndKeepsItsPlace) {
    ASSERT_TRUE(HelpContext(Path, 1020));
    ASSERT_TRUE(HelpCommand(Path, HELP_FINDER, 0));
    EXPECT_EQ(HelpViewerState().TopicId, "speed");  // Contents does not move away from the topic on view
    ASSERT_TRUE(HelpCommand(Path, HELP_PARTIALKEY, 0));
    EXPECT_EQ(HelpViewerState().Tab, THelpTab::Index);
    int windows = 0;
    // Counts by title among the visible top-level windows, so other widgets of the test program do
    // not matter.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "Fixture help") ++windows;
    EXPECT_EQ(windows, 1);

    // A help file that changed on disk is read again.
    WriteBytes(Path, WriteHelpFile(Fixture("Changed help")));
    ASSERT_TRUE(HelpCommand(Path, HELP_FINDER, 0));
    EXPECT_EQ(HelpViewerState().WindowTitle, "Changed help");
    // The new bytes made the window forget "speed", so it opens on the first topic again.
    EXPECT_EQ(HelpViewerState().TopicId, "start");
}

TEST_F(HelpViewerTest, ContentsTreeShowsBooksAndOpensTopics) {
    ASSERT_TRUE(HelpCommand(Path, HELP_FINDER, 0));
    // The tree has titles of books and topics alike; the two blanks are the indent that the
    // snapshot adds for one level.
    EXPECT_EQ(HelpViewerState().ContentsLines,
              (std::vector<std::string>{"Basics", "  Getting started", "Animation", "  Frame scroll bar",
                                        "  Speed slider", "  Frame step"}));
    EXPECT_TRUE(HelpViewerInput::ClickContents("Frame step"));
    EXPECT_EQ(HelpViewerState().TopicId, "step");
    EXPECT_TRUE(HelpViewerInput::ClickContents("Animation"));  // a book only opens or closes
    EXPECT_EQ(HelpViewerState().TopicId, "step");
}

TEST_F(HelpViewerTest, TypingNarrowsTheIndexByPrefix) {
    ASSERT_TRUE(HelpCommand(Path, HELP_PARTIALKEY, 0));
    using L = std::vector<std::string>;
    // Sorted by the text shown, in which a blank comes before a letter: "frame step" precedes
    // "frames". The two "speed" entries are ordered by the titles added to them, not by their
    // place in the file.
    const L all = {"frame step", "frames", "introduction", "screen", "scroll bar", "slider", "speed (Frame step)",
                   "speed (Speed slider)"};
    EXPECT_EQ(HelpViewerState().IndexEntries, all);
    struct Case {
        const char* Typed;
        L Shown;
    };
    const Case cases[] = {
        {"scr", {"screen", "scroll bar"}},
        {"SCROLL", {"scroll bar"}},
        {"fr", {"frame step", "frames"}},
        {"speed", {"speed (Frame step)", "speed (Speed slider)"}},
        {"bar", {}},  // the start of the keyword, not a word inside it
        {"", all},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(HelpViewerInput::TypeSearch(c.Typed));
        THelpViewerState s = HelpViewerState();
        EXPECT_EQ(s.IndexEntries, c.Shown) << c.Typed;
        // The first entry left in the list is selected; when none is left, none is.
        EXPECT_EQ(s.SelectedIndexEntry, c.Shown.empty() ? "" : c.Shown.front()) << c.Typed;
    }
    // With no entry left there is nothing to display, and the page must not change to a hidden
    // one.
    HelpViewerInput::TypeSearch("zz");
    EXPECT_FALSE(HelpViewerInput::DisplayIndexEntry());
    HelpViewerInput::TypeSearch("scro");
    EXPECT_TRUE(HelpViewerInput::DisplayIndexEntry());
    EXPECT_EQ(HelpViewerState().TopicId, "scroll");
    EXPECT_EQ(HelpViewerState().TopicContext, 1010);
}

TEST_F(HelpViewerTest, LinksLeadToTopicsAndBackReturns) {
    ASSERT_TRUE(HelpCommand(Path, HELP_FINDER, 0));
    THelpViewerState s = HelpViewerState();
    // In the order of the text on the page, one entry for each link.
    EXPECT_EQ(s.Links, (std::vector<std::string>{"scroll", "speed"}));
    EXPECT_FALSE(s.CanGoBack);
    EXPECT_FALSE(HelpViewerInput::ClickLink("step"));  // not on this page

    ASSERT_TRUE(HelpViewerInput::ClickLink("speed"));
    EXPECT_EQ(HelpViewerState().TopicTitle, "Speed slider");
    // The contents tree takes part in the history just as links do.
    ASSERT_TRUE(HelpViewerInput::ClickContents("Frame step"));
    ASSERT_TRUE(HelpViewerInput::ClickLink("speed"));
    EXPECT_TRUE(HelpViewerState().CanGoBack);

    // The way there was start, speed, step, speed, so the history holds start, speed and step and
    // is given back from the end. Going back adds nothing, which is why the button is off after
    // three steps.
    for (const char* expected : {"step", "speed", "start"}) {
        ASSERT_TRUE(HelpViewerInput::Back());
        EXPECT_EQ(HelpViewerState().TopicId, expected);
    }
    EXPECT_FALSE(HelpViewerState().CanGoBack);
    EXPECT_FALSE(HelpViewerInput::Back());
}

TEST_F(HelpViewerTest, FailuresReportOnceAndOpenNothing) {
    const std::string missing = ::testing::TempDir() + "tarnwick_no_such_help.hlp";
    const std::string damaged = ::testing::TempDir() + "tarnwick_damaged_help.hlp";
    std::vector<uint8_t> good = WriteHelpFile(Fixture());
    // Seven bytes are missing at the end, so the file exists and can be opened but does not hold
    // what its header states.
    WriteBytes(damaged, std::vector<uint8_t>(good.begin(), good.end() - 7));
    struct Case {
        std::string File;
        int Command, Data;
        std::string Message;
    };
    const Case cases[] = {
        {missing, HELP_FINDER, 0, "Cannot find the help file " + missing},
        {damaged, HELP_CONTEXT, 1010, "The help file " + damaged + " is damaged: "},
        {Path, HELP_CONTEXT, 4242, "The help file " + Path + " has no topic for the help context 4242."},
        {"", HELP_PARTIALKEY, 0, "No help file has been named"},
    };
    for (const Case& c : cases) {
        R.Messages.clear();
        EXPECT_FALSE(HelpCommand(c.File, c.Command, c.Data));
        // Exactly one message: a failure must not be silent, nor reported a second time further
        // up.
        ASSERT_EQ(R.Messages.size(), 1u) << c.Message;
        // Only the beginning is compared, because the message for a damaged file goes on with the
        // reader's own reason.
        EXPECT_EQ(R.Messages[0].Text.substr(0, c.Message.size()), c.Message);
        EXPECT_EQ(R.Messages[0].Type, mtError);
        // No window may appear for a request that failed, not even an empty one.
        EXPECT_FALSE(HelpViewerState().Exists) << c.Message;
    }
    std::remove(damaged.c_str());

    // With the window open, a failed request leaves it as it was.
    ASSERT_TRUE(HelpContext(Path, 1010));
    R.Messages.clear();
    // Here the file is sound and only the context is unknown; the next line fails earlier, at the
    // missing file. Each adds one message.
    EXPECT_FALSE(HelpContext(Path, 4242));
    EXPECT_FALSE(HelpCommand(missing, HELP_FINDER, 0));
    EXPECT_EQ(R.Messages.size(), 2u);
    THelpViewerState s = HelpViewerState();
    EXPECT_TRUE(s.Visible);
    EXPECT_EQ(s.File, Path);
    EXPECT_EQ(s.TopicId, "scroll");
}

// The help file that the build compiles from data/help lies beside the test programs.
TEST_F(HelpViewerTest, CompiledHelpFileHoldsTheProgramsContexts) {
    const std::string built = QCoreApplication::applicationDirPath().toStdString() + "/vosk2.hlp";
    // Context numbers with the titles the compiled file must give them; a number or title changed
    // in the help source shows up here.
    const std::pair<int, const char*> contexts[] = {
        {1000, "The animation area"}, {1010, "The frame scroll bar"}, {1020, "The speed slider"}, {1030, "The topic page"}};
    for (auto [context, title] : contexts) {
        // The file is read again for each context, but its bytes are the same, so the window stays
        // and only the topic changes.
        ASSERT_TRUE(HelpContext(built, context)) << built;
        EXPECT_EQ(HelpViewerState().TopicContext, context);
        EXPECT_EQ(HelpViewerState().TopicTitle, title);
    }
    ASSERT_TRUE(HelpCommand(built, HELP_PARTIALKEY, 0));
    HelpViewerInput::TypeSearch("scr");
    THelpViewerState s = HelpViewerState();
    EXPECT_FALSE(s.IndexEntries.empty());
    for (const std::string& e : s.IndexEntries) EXPECT_EQ(e.substr(0, 3), "scr");
    // Found without a title in brackets, so "scroll bar" must be listed only once among the
    // keywords of the compiled file.
    EXPECT_NE(std::find(s.IndexEntries.begin(), s.IndexEntries.end(), "scroll bar"), s.IndexEntries.end());
    EXPECT_TRUE(R.Messages.empty());
    HelpCommand(built, HELP_QUIT, 0);
}
}  // namespace
