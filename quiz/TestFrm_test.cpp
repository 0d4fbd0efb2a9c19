/*
 * Drives the test window as a user would and checks what comes of it. Typically a test builds
 * question records in memory, has them written to a temporary file, starts a window on that file,
 * then ticks rows and clicks the button or the strip. Results are read from the module's globals,
 * from the strip's pixels and from the messages the scripted dialogs collect. The fixture resets
 * the globals before a test and frees the window after it. Since window and question list are
 * globals, a test that starts several windows must free one before it starts the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "Dialogs.h"
#include "QuestionFixtures.h"
#include "Random.h"
#include "Resources.h"
#include "TopicTest.h"

extern const TResourceTable TopicTestResources;

namespace {

const char* const kWrongMessage =
    "Some answers are wrong.\r\nTo try the question again,\r\nclick on the questions marked with X.";

std::string WriteQuestions(const Bytes& bytes) {
    static int count = 0;
    std::string path = ::testing::TempDir() + "testfrm-" + std::to_string(++count) + ".qst";
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before the window opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

Bytes FileOf(const std::vector<Bytes>& records) {
    QstBytes f = QstFile(int64_t(records.size()));
    for (const Bytes& r : records) f.Raw(r);
    return f.B;
}

// n extrusion questions "q0".."q<n-1>" with the answers a and b, b right.
Bytes McFile(int n) {
    std::vector<Bytes> records;
    for (int i = 0; i < n; ++i) records.push_back(McRecord(i, 0x01));
    return FileOf(records);
}

struct TestWindow : ::testing::Test {
    // The resources must be there before a window is built: the constructor loads its layout from
    // them, and the strip its TICKPIC and CROSSPIC.
    static void SetUpTestSuite() { RegisterResources(TopicTestResources); }
    static void TearDownTestSuite() { UnregisterResources(TopicTestResources); }
    void SetUp() override {
        InitGlobDecs();
        // Sets QuestionFileMagic, without which the reader would refuse the fixture files.
        InitTopicTest();
    }
    void TearDown() override {
        Free(TestFrm);
        Application->ProcessMessages();  // a window that closed itself goes now
        DoneTopicTest();
        // Puts the usual source back after the tests that install a fixed seed; otherwise the
        // tests that follow would go on shuffling from that seed.
        RandomizeSource = Saved;
    }
    // As a launcher does it: a new window owned by the application, the test, then the window shown.
    TTestFrm* Start(const Bytes& file, TTopicSet topics = {}) {
        TestFrm = new TTestFrm(Application);
        TestFrm->StartTest(WriteQuestions(file), topics);
        TestFrm->Show();
        return TestFrm;
    }
    TQuestion* Current() const { return static_cast<TQuestion*>(QuestionList->Objects(CurrentQuestion)); }
    std::string Item(int i) const { return TestFrm->AnsList->Item(i); }
    // Ticks the right answer of the multiple-choice question on view, or a wrong one, and checks it.
    void Answer(bool right) {
        int correct = Current()->FCorrectAnswer;
        // In these questions a row's index is the answer's index and there are two rows, so with
        // correct 1 a wrong answer toggles row 0. ToggleByUser flips a tick: in review, where the
        // question stays on view, the same answer given twice running would untick it.
        TestFrm->AnsList->ToggleByUser(right ? correct : 1 - correct);
        TestFrm->ChkAnsBtn->Click();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (int i = 0; i < QuestionList->Count(); ++i) t.push_back(static_cast<TQuestion*>(QuestionList->Objects(i))->FText);
        return t;
    }
    TColor StripPixel(int x, int y) const { return TestFrm->AnsPic->Buffer().Canvas()->Pixel(x, y); }
    // The box of question i shows exactly this mark's picture, or white when none.
    void ExpectMark(int i, const char* mark) {
        // The area compared is 15 by 15 pixels with its corner at (10, 13) in the box, so for i =
        // 1 it is columns 40 to 54 and rows 13 to 27. The assertion leaves this helper at the
        // first wrong pixel, not the calling test.
        TBitmap pic;
        if (mark) pic.LoadFromResourceName(mark);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x)
                ASSERT_EQ(StripPixel(i * 30 + 10 + x, 13 + y), mark ? pic.Canvas()->Pixel(x, y) : clWhite)
                    << "box " << i + 1 << " at " << x << "," << y << " should show " << (mark ? mark : "nothing");
    }
    bool RedFrameAround(int i) const {
        // Samples one pixel on each side. The frame is Rectangle(x + 1, 1, x + 30, 29), whose
        // right and bottom bounds are exclusive, so for i = 2 its edges lie at columns 61 and 89
        // and rows 1 and 28.
        const int x = i * 30;
        return StripPixel(x + 1, 5) == clRed && StripPixel(x + 29, 20) == clRed && StripPixel(x + 15, 1) == clRed &&
               StripPixel(x + 15, 28) == clRed;
    }
    // Compares the pointer without following it, so it may be asked about a window that no longer
    // exists.
    bool Freed(TTestFrm* f) const {
        return std::find(Screen->Forms.begin(), Screen->Forms.end(), f) == Screen->Forms.end();
    }

    TScriptedResponder Dialogs;
    uint64_t (*Saved)() = RandomizeSource;
};

TEST_F(TestWindow, LayoutStaysOnTopWithTheStripAndTheAnswerList) {
    TTestFrm* f = Start(McFile(3));
    EXPECT_TRUE(f->UnboundHandlers().empty());
    EXPECT_EQ(f->FormStyle(), fsStayOnTop);
    EXPECT_EQ(f->Caption(), "Test on ");
    EXPECT_EQ(f->Width(), 464);
    EXPECT_EQ(f->Height(), 440);
    EXPECT_TRUE(f->Params.ExStyle & WS_EX_CLIENTEDGE);
    EXPECT_EQ(f->AnsPic->BoundsRect(), Bounds(93, 8, 302, 30));
    EXPECT_EQ(f->ChkAnsBtn->BoundsRect(), Bounds(5, 3, 84, 41));
    EXPECT_EQ(f->MemoPanel->Width(), 204);
    EXPECT_EQ(f->Splitter1->Left(), f->MemoPanel->Left() + 204);
    EXPECT_EQ(f->AnsList->Left(), f->Splitter1->Left() + 7);
    EXPECT_EQ(f->ChkAnsBtn->StatusHint(), "Click to see if your answer is correct");
}

TEST_F(TestWindow, CreatingSetsTestOpenClosingClearsItAndFreesTheWindow) {
    TTestFrm* f = Start(McFile(3));
    EXPECT_EQ(TestOpen, True32);
    // Close runs FormClose, which clears TestOpen at once, but the window is freed only when the
    // messages are processed; until then f is still valid.
    f->Close();
    EXPECT_EQ(TestOpen, False32);
    Application->ProcessMessages();
    EXPECT_TRUE(Freed(f));
    EXPECT_EQ(TestFrm, nullptr);
    EXPECT_EQ(QuestionList, nullptr) << "the questions went with the window";

    // A launcher that frees a window whose test failed clears TestOpen itself.
    TestFrm = new TTestFrm(Application);
    // A missing file raises EInOutError, which LoadQuestions does not catch since it handles
    // ECockup alone, so StartTest passes it to the launcher.
    EXPECT_THROW(TestFrm->StartTest(::testing::TempDir() + "no such file.qst", {}), EInOutError);
    // Freeing does not pass through FormClose, so TestOpen keeps the value set at creation.
    Free(TestFrm);
    EXPECT_EQ(TestOpen, True32);
}

TEST_F(TestWindow, TakesTenOfManyInChangingOrderAndAllOfFew) {
    Start(McFile(25));
    ASSERT_EQ(QuestionList->Count(), 10);
    EXPECT_EQ(AnswerStatus.size(), 10u);
    std::set<std::vector<std::string>> orders;
    for (int run = 0; run < 5; ++run) {
        TestFrm->StartTest(WriteQuestions(McFile(25)), TopicSetOf({tpExtrude}));
        std::vector<std::string> t = Texts();
        ASSERT_EQ(t.size(), 10u);
        EXPECT_EQ(std::set<std::string>(t.begin(), t.end()).size(), 10u) << "no question twice";
        orders.insert(t);
    }
    EXPECT_GT(orders.size(), 1u) << "each start seeds the generator from the clock";

    TestFrm->StartTest(WriteQuestions(McFile(7)), {});
    EXPECT_EQ(QuestionList->Count(), 7);
    EXPECT_EQ(AnswerStatus, std::vector<TAnswerStatus>(7, asUnchecked));
    // Seven boxes: lines after boxes 1..7, none where an eighth would end.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(StripPixel(i * 30, 15), clBlack) << i;
    EXPECT_EQ(StripPixel(8 * 30, 15), clWhite);
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(TestWindow, ShuffleExchangesEachPlaceWithOneDrawnFromTheWholeList) {
    // Randomize takes its seed from here, so the order is now predictable.
    RandomizeSource = [] { return uint64_t(20240607); };
    Start(McFile(12));
    std::vector<std::string> first = Texts();

    // Repeats the shuffle with the generator in the same state: one Random(12) per place, from
    // place 0 to place 11. ShuffleQuestions must draw exactly as often, also when a place would be
    // exchanged with itself, or the two lists part.
    RandSeed = 20240607;
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) expected.push_back("q" + std::to_string(i));
    for (int i = 0; i < 12; ++i) std::swap(expected[size_t(i)], expected[size_t(Random(12))]);
    expected.resize(10);
    EXPECT_EQ(first, expected);

    TestFrm->StartTest(WriteQuestions(McFile(12)), {});
    EXPECT_EQ(Texts(), first) << "the same seed gives the same test";
}

// A process question with five answers, two of them hidden.
Bytes LetteredFile(int correct) {
    return FileOf({QstBytes()
                       .Head(qkWhichProcess, gfGIF, 0x01)
                       .Answers({{"extrusion", 1}, {"calendering", 0}, {"blow moulding", 1}, {"injection moulding", 1},
                                 {"rotational moulding", 0}},
                                correct)
                       .Picture(PictureFile(gfGIF, 40, 30))
                       .B});
}

TEST_F(TestWindow, PictureQuestionLettersTheOfferedAnswersOnly) {
    struct Case {
        int Correct;
        TAnswerStatus Mark;
    };
    // Row 1, blow moulding, is ticked in each case and carries the number 2. So 2 is right, 1 is
    // wrong although it equals the row index, and 3 is wrong because it belongs to another offered
    // answer.
    for (Case c : {Case{2, asRight}, Case{1, asWrong}, Case{3, asWrong}}) {
        SCOPED_TRACE(c.Correct);
        TTestFrm* f = Start(LetteredFile(c.Correct));
        EXPECT_EQ(f->memo->Text(), "Which process is used to manufacture the product shown in the picture ?");
        ASSERT_EQ(f->AnsList->Count(), 3);
        EXPECT_EQ(Item(0), "A: extrusion");
        EXPECT_EQ(Item(1), "B: blow moulding");
        EXPECT_EQ(Item(2), "C: injection moulding");
        const int numbers[] = {0, 2, 3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(static_cast<TNumber*>(f->AnsList->Object(i))->Value, numbers[i]);
            EXPECT_FALSE(f->AnsList->Checked(i));
        }
        f->AnsList->ToggleByUser(1);
        f->ChkAnsBtn->Click();
        EXPECT_EQ(AnswerStatus, std::vector<TAnswerStatus>{c.Mark});
        // The next window's FormCreate overwrites the global QuestionList, so this window has to
        // go first, with its questions.
        Free(TestFrm);
    }
}

TEST_F(TestWindow, MultipleChoiceListsEveryAnswerUnlettered) {
    TTestFrm* f = Start(McFile(1));
    EXPECT_EQ(f->memo->Text(), "q0");
    ASSERT_EQ(f->AnsList->Count(), 2);
    EXPECT_EQ(Item(0), "a");
    EXPECT_EQ(Item(1), "b") << "the flag 0 hides nothing in a multiple-choice question";
    EXPECT_FALSE(f->PicPanel->Visible());
    EXPECT_EQ(f->memo->Top(), 1) << "the memo takes the whole panel";
}

TEST_F(TestWindow, TwentySeventhOfferedAnswerIsLetteredWithABracket) {
    // Answer 5 is hidden, so 27 of the 28 are lettered and the letters close up: m4 is E, m6 is F,
    // m26 is Z. The next offered index is 26, and character 65 + 26 = 91 is the bracket.
    QstBytes r = QstBytes().Head(qkWhichMaterial, gfBitmap, 0x01).I32(28);
    for (int i = 0; i < 28; ++i) r.Str("m" + std::to_string(i)).U8(i == 5 ? 0 : 1);
    r.I32(0).Picture(PictureFile(gfBitmap, 8, 8));
    TTestFrm* f = Start(FileOf({r.B}));
    ASSERT_EQ(f->AnsList->Count(), 27);
    EXPECT_EQ(Item(4), "E: m4");
    EXPECT_EQ(Item(5), "F: m6");
    EXPECT_EQ(Item(25), "Z: m26");
    EXPECT_EQ(Item(26), "[: m27");
}

TEST_F(TestWindow, PictureBoxIsPortraitOrLandscape) {
    // A picture higher than wide gets the 150 x 200 box; the square 50 x 50 one is not higher, so
    // it falls to the landscape box.
    struct Case {
        TGraphicFormat Format;
        int W, H;
        TRect Box;
    } cases[] = {
        {gfBitmap, 300, 400, Bounds(25, 1, 150, 200)},
        {gfJPEG, 400, 300, Bounds(1, 1, 200, 150)},
        {gfGIF, 50, 50, Bounds(1, 1, 200, 150)},
        {gfMetafile, 60, 90, Bounds(25, 1, 150, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
        Bytes record = QstBytes().Head(qkTextPicture, c.Format, 0x01).Str("look").I32(0).Picture(PictureFile(c.Format, c.W, c.H)).B;
        TTestFrm* f = Start(FileOf({record}));
        EXPECT_EQ(f->Qpic->BoundsRect(), c.Box);
        EXPECT_TRUE(f->PicPanel->Visible());
        // One pixel above and below the box: 202 for portrait, 152 for landscape.
        EXPECT_EQ(f->PicPanel->Height(), c.Box.Height() + 2);
        EXPECT_EQ(f->memo->Top(), f->PicPanel->Top() + f->PicPanel->Height());
        EXPECT_EQ(f->Qpic->Picture()->Width(), c.W);
        EXPECT_EQ(f->Qpic->Picture()->Height(), c.H);
        EXPECT_TRUE(f->Qpic->Stretch);
        Free(TestFrm);
    }
}

TEST_F(TestWindow, OneAnswerTickedAtATimeAndNoneMeansAMessageOnly) {
    TTestFrm* f = Start(McFile(3));
    f->AnsList->ToggleByUser(0);
    f->AnsList->ToggleByUser(1);
    EXPECT_FALSE(f->AnsList->Checked(0));
    EXPECT_TRUE(f->AnsList->Checked(1));
    f->AnsList->ToggleByUser(1);
    EXPECT_FALSE(f->AnsList->Checked(1)) << "the user may untick the answer again";

    // With no tick the check raises before it writes a status, so neither the mark nor the
    // question on view changes.
    f->ChkAnsBtn->Click();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "You have not selected an answer");
    EXPECT_EQ(Dialogs.Messages[0].Type, mtInformation);
    EXPECT_EQ(Dialogs.Messages[0].Buttons, Buttons({mbOK}));
    EXPECT_EQ(CurrentQuestion, 0);
    EXPECT_EQ(AnswerStatus, std::vector<TAnswerStatus>(3, asUnchecked));
}

TEST_F(TestWindow, EnterInTheListChecksTheAnswer) {
    TTestFrm* f = Start(McFile(2));
    f->AnsList->ToggleByUser(1);
    char key = 13;
    f->AnsList->OnKeyPress(f->AnsList, key);
    EXPECT_EQ(AnswerStatus[0], asRight);
    EXPECT_EQ(CurrentQuestion, 1);
    key = 'a';
    f->AnsList->OnKeyPress(f->AnsList, key);
    EXPECT_EQ(key, 'a');
    EXPECT_EQ(CurrentQuestion, 1);
}

TEST_F(TestWindow, AllTenRightClosesTheWindowAfterOneMessage) {
    TTestFrm* f = Start(McFile(14));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(CurrentQuestion, i);
        Answer(true);
    }
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "All answers correct.");
    EXPECT_EQ(Dialogs.Messages[0].Type, mtInformation);
    EXPECT_EQ(TestOpen, False32);
    Application->ProcessMessages();
    EXPECT_TRUE(Freed(f));
}

TEST_F(TestWindow, ReviewReopensTheCrossesUntilAllAreRight) {
    TTestFrm* f = Start(McFile(10));
    // Each check moves to the next question, so i is the index of the one being answered; the
    // tenth stays on view.
    for (int i = 0; i < 10; ++i) Answer(i != 2 && i != 6);  // boxes 3 and 7 wrong
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, kWrongMessage);
    EXPECT_EQ(Dialogs.Messages[0].Type, mtInformation);
    EXPECT_EQ(ReviewMode, True32);
    EXPECT_EQ(ResultShown, True32);
    for (int i = 0; i < 10; ++i) ExpectMark(i, i == 2 || i == 6 ? "CROSSPIC" : "TICKPIC");
    EXPECT_FALSE(RedFrameAround(9)) << "the strip was drawn before the message";
    // ResultShown was still false at the paint before the message; now that it is set, a repaint
    // adds the frame.
    f->AnsPicPaint(f->AnsPic);
    EXPECT_TRUE(RedFrameAround(9));

    // Only the crosses open.
    f->AnsPic->MouseMove(0, 3 * 30 + 5, 10);
    EXPECT_EQ(f->AnsPic->Cursor(), crDefault);
    f->AnsPic->MouseDown(mbLeft, 0, 3 * 30 + 5, 10);
    EXPECT_EQ(CurrentQuestion, 9);
    f->AnsPic->MouseMove(0, 2 * 30 + 5, 10);
    EXPECT_EQ(f->AnsPic->Cursor(), crHandPoint);
    // x = 89 is the last column that divides to index 2, and the right button opens a box as the
    // left does.
    f->AnsPic->MouseDown(mbRight, 0, 2 * 30 + 29, 10);
    EXPECT_EQ(CurrentQuestion, 2);
    EXPECT_EQ(f->memo->Text(), Current()->FText);
    EXPECT_TRUE(RedFrameAround(2));
    EXPECT_FALSE(RedFrameAround(9));

    Answer(false);  // wrong again: the cross stays, no message
    ExpectMark(2, "CROSSPIC");
    // The list was not rebuilt after the wrong answer: ticking row 1 makes the click handler clear
    // row 0.
    Answer(true);
    ExpectMark(2, "TICKPIC");
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(RedFrameAround(2)) << "a cross remains elsewhere";

    f->AnsPic->MouseDown(mbLeft, 0, 6 * 30, 10);
    EXPECT_EQ(CurrentQuestion, 6);
    Answer(true);
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_EQ(Dialogs.Messages[1].Text, "All answers correct.");
    EXPECT_EQ(TestOpen, False32);
    Application->ProcessMessages();
    EXPECT_TRUE(Freed(f));
}

TEST_F(TestWindow, QuestionOnViewInReviewCanTurnATickIntoACross) {
    Start(McFile(3));
    Answer(true);
    Answer(false);
    Answer(true);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(CurrentQuestion, 2);
    // The last question is still on view in review, with its right row ticked, and can be checked
    // again without a click on the strip. Its status is overwritten, and no message follows while
    // crosses remain.
    Answer(false);
    EXPECT_EQ(AnswerStatus, (std::vector<TAnswerStatus>{asRight, asWrong, asWrong}));
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    ExpectMark(2, "CROSSPIC");
}

TEST_F(TestWindow, StripDrawsFrameBoxesNumbersAndMarks) {
    Start(McFile(10));
    Answer(true);
    Answer(false);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(StripPixel(i, 0), clBlack) << i;
        EXPECT_EQ(StripPixel(i, 29), clBlack) << i;
    }
    // Column 299 is the frame's right edge and column 300 the line that ends box 10, at 10 * 30.
    for (int x : {0, 30, 150, 299, 300})
        for (int y = 0; y < 30; ++y) ASSERT_EQ(StripPixel(x, y), clBlack) << x << "," << y;
    EXPECT_EQ(StripPixel(301, 15), clWhite) << "the box is one pixel wider than the strip";
    ExpectMark(0, "TICKPIC");
    ExpectMark(1, "CROSSPIC");
    for (int i = 2; i < 10; ++i) ExpectMark(i, nullptr);
    // Each box's number is written in its top-left corner, in black.
    for (int i = 0; i < 10; ++i) {
        // Counts dark pixels rather than comparing glyphs. The area, columns 2 to 15 and rows 1 to
        // 12 of the box, keeps clear of the frame, the box lines and the mark, which starts at row
        // 13.
        int ink = 0;
        for (int y = 1; y < 13; ++y)
            for (int x = i * 30 + 2; x < i * 30 + 16; ++x) ink += StripPixel(x, y) == clBlack;
        EXPECT_GT(ink, 4) << "box " << i + 1;
        EXPECT_EQ(StripPixel(i * 30 + 1, 5), clWhite) << "nothing left of the number";
    }
}

TEST_F(TestWindow, CardWithoutAnswersIsPassedByChecking) {
    Bytes card = QstBytes().Head(qkTextPicture, gfNone, 0x00).Str("read me").I32(0).B;
    // A fixed seed makes the order the same on each run; the loop asks for the kind on view, so it
    // does not depend on which order that is.
    RandomizeSource = [] { return uint64_t(1); };
    TTestFrm* f = Start(FileOf({card, McRecord(1, 0x00)}));
    for (int i = 0; i < 2; ++i) {
        if (Current()->FKind == qkTextPicture) {
            EXPECT_EQ(f->AnsList->Count(), 0);
            f->ChkAnsBtn->Click();
        } else {
            Answer(true);
        }
    }
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "All answers correct.");
}

TEST_F(TestWindow, NoQuestionsIsReportedAndTheWindowStays) {
    TTestFrm* f = Start(McFile(3), TopicSetOf({tpVac}));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "No questions for this topic were found");
    EXPECT_EQ(Dialogs.Messages[0].Type, mtInformation);
    EXPECT_EQ(TestOpen, True32);
    EXPECT_TRUE(AnswerStatus.empty());
    EXPECT_EQ(StripPixel(30, 15), clWhite) << "no boxes";
    EXPECT_EQ(StripPixel(0, 15), clBlack) << "only the frame";
    f->ChkAnsBtn->Click();
    EXPECT_EQ(Dialogs.Messages.size(), 1u) << "nothing to check";

    // Reused after a test, an empty or failing start leaves no question of the old test on view.
    f->StartTest(WriteQuestions(McFile(2)), {});
    f->AnsList->ToggleByUser(0);
    f->StartTest(WriteQuestions(McFile(2)), TopicSetOf({tpVac}));
    EXPECT_EQ(f->AnsList->Count(), 0);
    f->StartTest(WriteQuestions(McFile(2)), {});
    Bytes notQuestions = McFile(2);
    notQuestions[0] = 0;
    EXPECT_THROW(f->StartTest(WriteQuestions(notQuestions), {}), EBadFile);
    EXPECT_EQ(QuestionList->Count(), 0) << "the earlier questions are freed";
    EXPECT_EQ(f->AnsList->Count(), 0);
    // AnswerStatus still has the two entries of the last good start; it is the empty question list
    // that makes the click do nothing.
    f->ChkAnsBtn->Click();
    EXPECT_EQ(TestOpen, True32);
}

TEST_F(TestWindow, ModuleStartsAndEndsItsState) {
    CurrentQuestion = 4;
    ReviewMode = True32;
    ResultShown = True32;
    AnswerStatus.assign(3, asWrong);
    InitTopicTest();
    EXPECT_EQ(CurrentQuestion, 0);
    EXPECT_EQ(ReviewMode, False32);
    EXPECT_EQ(ResultShown, False32);
    EXPECT_EQ(QuestionFileMagic, 81701);
    DoneTopicTest();
    EXPECT_TRUE(AnswerStatus.empty());
}

}  // namespace
