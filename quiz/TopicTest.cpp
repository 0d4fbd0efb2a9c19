/*
 * Runs a test from a question file in a window: reads the questions for the chosen topics,
 * shuffles them, keeps ten at most, shows them one at a time and marks the results on a strip of
 * numbered boxes. StartTest sets up a run and may be called again on the same window;
 * ChkAnsBtnClick then carries it from question to question into a review, where a click on a wrong
 * box reopens its question. The state is in globals: the window creates and frees QuestionList,
 * and AnswerStatus runs parallel to it. InitTopicTest has to come before a file is read.
 */
#include "TopicTest.h"

#include <algorithm>
#include <memory>

#include "Dialogs.h"
#include "Layout.h"
#include "Random.h"

TTestFrm* TestFrm = nullptr;
// Null until a window is created and again after it is destroyed. The TQuestion objects in it are
// deleted by hand before their entries are removed.
TStringList* QuestionList = nullptr;
int32_t QuestionFileMagic = 0;
int CurrentQuestion = 0;
std::vector<TAnswerStatus> AnswerStatus;
int32_t ReviewMode = False32;
// Set after the first result message; from then on a result message comes only when no cross is
// left, and the strip frames the question on view while one is.
int32_t ResultShown = False32;

namespace {
constexpr int kMaxQuestions = 10;
constexpr int kBoxWidth = 30;  // one box of the answer strip per question
const char* const kWhichProcess = "Which process is used to manufacture the product shown in the picture ?";
const char* const kWhichMaterial = "Which material could be used to manufacture the product shown in the picture ?";
}  // namespace

void InitTopicTest() {
    // The file's first four bytes, 25 3F 01 00, read low byte first: 0x13F25.
    QuestionFileMagic = 81701;
    CurrentQuestion = 0;
    ReviewMode = False32;
    ResultShown = False32;
}

void DoneTopicTest() { std::vector<TAnswerStatus>().swap(AnswerStatus); }

// 0 gives A and 25 gives Z; the range is not checked, so 26 gives the next character, a bracket.
void AnswerLetter(int N, std::string& S) { S = std::string(1, char(65 + N)); }

// ---------------------------------------------------------------------------------------------
// The question file.

void ReadQuestions(TStringList& QuestionList, TStream& Stream, TTopicSet Topics) {
    uint8_t b[4] = {};
    // Puts the integer together low byte first, whatever the machine's order. The casts to
    // uint32_t keep a top byte of 0x80 or more from overflowing a signed int.
    auto readInt = [&] {
        if (Stream.Read(b, 4) != 4) throw EBadFile("Invalid question file");
        return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    };
    if (readInt() != QuestionFileMagic) throw EBadFile("Invalid question file");
    // A file cut inside its header is no question file either.
    int32_t count = readInt();
    // A few bytes can declare a huge picture: no question picture needs more than this, nor a file
    // more than a few of the largest. A picture past the bounds fails as an undecodable one does.
    TDecodeLimit pictures(kMaxQuestionPicturePixels, kMaxQuestionFilePixels);
    // A negative count reads no question. An exception ends the loop but leaves the questions
    // already added in the list, for LoadQuestions to go on with.
    for (int32_t i = 0; i < count; ++i) {
        auto q = std::make_unique<TQuestion>();
        // Records carry no overall length, so an unwanted question must be read in full too, to
        // reach the next; the unique_ptr then frees it.
        q->LoadFromStream(Stream);
        // All the topics asked for must be among the question's own, so an empty set takes every
        // question. release() hands the object to the list.
        if (Topics.SubsetOf(q->FTopics)) QuestionList.Add("", q.release());
    }
}

// Only ECockup is handled here. EBadFile, or the EInOutError of a file that cannot be opened, goes
// on to StartTest's caller.
void LoadQuestions(TStringList& QuestionList, const std::string& FileName, TTopicSet Topics) {
    try {
        TFileStream stream(FileName, fmOpenRead);
        ReadQuestions(QuestionList, stream, Topics);
    } catch (const ECockup& e) {
        // The file is closed by now; the test goes on with what was read.
        MessageDlg(e.Message, mtError, Buttons({mbOK}), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// The window.

TTestFrm::TTestFrm(TComponent* owner) : TForm(owner) {
    THandlerTable handlers = {
        {"FormCreate", Bind(this, &TTestFrm::FormCreate)},
        {"FormDestroy", Bind(this, &TTestFrm::FormDestroy)},
        {"FormClose", Bind(this, &TTestFrm::FormClose)},
        {"ChkAnsBtnClick", Bind(this, &TTestFrm::ChkAnsBtnClick)},
        {"AnsListClickCheck", Bind(this, &TTestFrm::AnsListClickCheck)},
        {"AnsListKeyPress", Bind(this, &TTestFrm::AnsListKeyPress)},
        {"AnsPicPaint", Bind(this, &TTestFrm::AnsPicPaint)},
        {"AnsPicMouseDown", Bind(this, &TTestFrm::AnsPicMouseDown)},
        {"AnsPicMouseMove", Bind(this, &TTestFrm::AnsPicMouseMove)},
    };
    FUnbound = LoadLayoutResource(this, "LAYOUT_TestFrm", handlers, [this] { BindComponents(); });
}

TTestFrm::~TTestFrm() {
    if (TestFrm == this) TestFrm = nullptr;
}

void TTestFrm::BindComponents() {
    Panel1 = ComponentOf<TPanel>(this, "Panel1");
    ChkAnsBtn = ComponentOf<TSpeedButton>(this, "ChkAnsBtn");
    AnsPic = ComponentOf<TPaintBox>(this, "AnsPic");
    MemoPanel = ComponentOf<TPanel>(this, "MemoPanel");
    PicPanel = ComponentOf<TPanel>(this, "PicPanel");
    Qpic = ComponentOf<TImage>(this, "Qpic");
    memo = ComponentOf<TMemo>(this, "memo");
    Splitter1 = ComponentOf<TSplitter>(this, "Splitter1");
    AnsList = ComponentOf<TCheckListBox>(this, "AnsList");
}

void TTestFrm::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TTestFrm::FormCreate(TObject*) {
    TestOpen = True32;
    QuestionList = new TStringList();
}

void TTestFrm::FormClose(TObject*, TCloseAction& Action) {
    // The window is freed later, when messages are processed, so ChkAnsBtnClick can finish after
    // ShowResult has closed it.
    Action = caFree;
    TestOpen = False32;
}

void TTestFrm::FormDestroy(TObject*) {
    ClearQuestions();
    ClearAnswerList();
    delete QuestionList;
    QuestionList = nullptr;
}

void TTestFrm::StartTest(const std::string& FileName, TTopicSet Topics) {
    ClearQuestions();
    try {
        LoadQuestions(FileName, Topics);
    } catch (...) {
        ShowNoQuestion();
        throw;
    }
    ShuffleQuestions();
    // Cutting after the shuffle lets the ten come from the whole file rather than its start.
    TrimQuestions();
    CurrentQuestion = 0;
    ReviewMode = False32;
    ResultShown = False32;
    if (QuestionList->Count() == 0) ShowNoQuestion();
    ShowQuestion(CurrentQuestion);
    AnswerStatus.assign(size_t(QuestionList->Count()), asUnchecked);
    PaintAnswerStrip();
    if (QuestionList->Count() == 0)
        MessageDlg("No questions for this topic were found", mtInformation, Buttons({mbOK}), 0);
}

void TTestFrm::ClearQuestions() {
    if (!QuestionList) return;
    for (int i = 0; i < QuestionList->Count(); ++i) delete QuestionList->Objects(i);
    QuestionList->Clear();
}

void TTestFrm::LoadQuestions(const std::string& FileName, TTopicSet Topics) {
    ::LoadQuestions(*QuestionList, FileName, Topics);
}

void TTestFrm::ShuffleQuestions() {
    Randomize();
    const int n = QuestionList->Count();
    if (n == 0) return;
    // Each place is exchanged with one drawn from the whole list.
    for (int i = 0; i < n; ++i) {
        int j = Random(n);
        if (j != i) QuestionList->Exchange(i, j);
    }
}

void TTestFrm::TrimQuestions() {
    // Goes from the end, so a deletion does not move a place still to be visited: with 12
    // questions, 11 goes and then 10.
    for (int i = QuestionList->Count() - 1; i >= kMaxQuestions; --i) {
        delete QuestionList->Objects(i);
        QuestionList->Delete(i);
    }
}

void TTestFrm::ClearAnswerList() {
    for (int i = 0; i < AnsList->Count(); ++i) delete AnsList->Object(i);
    AnsList->Clear();
}

void TTestFrm::ShowNoQuestion() {
    memo->Clear();
    ClearAnswerList();
    PicPanel->Hide();
}

// An index outside the list leaves the view as it was, which is why StartTest calls ShowNoQuestion
// for an empty list. CurrentQuestion is left to the caller.
void TTestFrm::ShowQuestion(int Index) {
    if (!QuestionList || Index < 0 || Index >= QuestionList->Count()) return;
    auto* q = static_cast<TQuestion*>(QuestionList->Objects(Index));
    if (q->FKind == qkWhichProcess)
        memo->SetText(kWhichProcess);
    else if (q->FKind == qkWhichMaterial)
        memo->SetText(kWhichMaterial);
    else
        memo->SetText(AnsiToUtf8(q->FText));

    ClearAnswerList();
    int offered = 0;
    for (int i = 0; i < q->AnswerCount(); ++i) {
        if (q->FKind == qkMultipleChoice) {
            AnsList->Add(AnsiToUtf8(q->GetAnswer(i)), new TNumber(i));
        } else if (q->GetAnswerFlag(i) != 0) {
            // Offered answers are lettered without gaps; the number keeps the answer's own place.
            std::string letter;
            // With flags 1, 0, 1 the rows are A with number 0 and B with number 2; AnswerIsCorrect
            // compares that number, not the row.
            AnswerLetter(offered++, letter);
            AnsList->Add(AnsiToUtf8(letter + ": " + q->GetAnswer(i)), new TNumber(i));
        }
    }

    TPicture* picture = q->GetPicture();
    if (q->FGraphicFormat != gfNone && picture && !picture->Empty()) {
        if (picture->Height() > picture->Width())
            Qpic->SetBounds(25, 1, 150, 200);
        else
            Qpic->SetBounds(1, 1, 200, 150);
        PicPanel->SetHeight(Qpic->Height() + 2);
        Qpic->Picture()->Assign(picture->Graphic());
        Qpic->PictureChanged();
        PicPanel->Show();
    } else {
        PicPanel->Hide();
    }
}

// Returns true or raises, never false; ChkAnsBtnClick shows the exception as a message.
bool TTestFrm::CheckAnswerSelected() {
    for (int i = 0; i < AnsList->Count(); ++i)
        if (AnsList->Checked(i)) return true;
    throw ECockup("You have not selected an answer");
}

bool TTestFrm::AnswerIsCorrect() {
    if (!QuestionList || QuestionList->Count() == 0 || AnsList->Count() == 0) return false;
    if (CurrentQuestion < 0 || CurrentQuestion >= QuestionList->Count()) return false;
    for (int i = 0; i < AnsList->Count(); ++i) {
        if (!AnsList->Checked(i)) continue;
        auto* number = dynamic_cast<TNumber*>(AnsList->Object(i));
        auto* q = static_cast<TQuestion*>(QuestionList->Objects(CurrentQuestion));
        return number && number->Value == q->FCorrectAnswer;
    }
    return false;
}

bool TTestFrm::NoWrongAnswers() {
    return std::none_of(AnswerStatus.begin(), AnswerStatus.end(), [](TAnswerStatus s) { return s == asWrong; });
}

void TTestFrm::ChkAnsBtnClick(TObject*) {
    // Nothing to check while the test has no questions.
    if (!QuestionList || QuestionList->Count() == 0) return;
    if (CurrentQuestion < 0 || size_t(CurrentQuestion) >= AnswerStatus.size()) return;
    try {
        // A card with no answers to tick is passed by reading it.
        bool right = true;
        if (AnsList->Count() > 0) {
            // Raises before the status is written, so a click without a tick changes nothing.
            CheckAnswerSelected();
            right = AnswerIsCorrect();
        }
        AnswerStatus[size_t(CurrentQuestion)] = right ? asRight : asWrong;
        // With ten questions, index 8 moves on to 9, while 9 goes to the result.
        if (CurrentQuestion < QuestionList->Count() - 1 && !ReviewMode) {
            ++CurrentQuestion;
            PaintAnswerStrip();
            ShowQuestion(CurrentQuestion);
        } else {
            // Painted first so the last mark is on the strip when the message appears. ResultShown
            // is still false the first time, so the red frame waits for a later paint.
            PaintAnswerStrip();
            ReviewMode = True32;
            if (!ResultShown) {
                ShowResult(NoWrongAnswers());
                ResultShown = True32;
            } else if (NoWrongAnswers()) {
                ShowResult(true);
            }
        }
    } catch (const ECockup& e) {
        MessageDlg(e.Message, mtInformation, Buttons({mbOK}), 0);
    }
}

void TTestFrm::ShowResult(bool AllCorrect) {
    if (AllCorrect) {
        MessageDlg("All answers correct.", mtInformation, Buttons({mbOK}), 0);
        Close();
    } else {
        MessageDlg("Some answers are wrong.\r\nTo try the question again,\r\nclick on the questions marked with X.",
                   mtInformation, Buttons({mbOK}), 0);
    }
}

void TTestFrm::PaintAnswerStrip() {
    TBitmap tick, cross;
    tick.LoadFromResourceName("TICKPIC");
    cross.LoadFromResourceName("CROSSPIC");
    // A pixel larger than the paint box, which shows the top 30 rows.
    TBitmap strip(301, 31);
    TCanvas& c = *strip.Canvas();
    // Without a filled interior the red rectangle drawn last leaves number and mark visible.
    c.Brush.Style = bsClear;
    c.Font.Name = "arial";
    c.Font.SetHeight(13);
    c.Pen.Color = clBlack;
    c.Pen.Width = 1;
    c.Rectangle(0, 0, 300, 30);
    for (size_t i = 0; i < AnswerStatus.size(); ++i) {
        // For i = 2, x is 60: the number 3 goes at 62, a mark at 70 and the dividing line at 90.
        const int x = int(i) * kBoxWidth;
        c.MoveTo(x + kBoxWidth, 0);
        c.LineTo(x + kBoxWidth, 30);
        c.TextOut(x + 2, 1, std::to_string(i + 1));
        if (AnswerStatus[i] == asRight) c.Draw(x + 10, 13, tick);
        if (AnswerStatus[i] == asWrong) c.Draw(x + 10, 13, cross);
    }
    if (!NoWrongAnswers() && ResultShown) {
        const int x = CurrentQuestion * kBoxWidth;
        c.Pen.Color = clRed;
        c.Rectangle(x + 1, 1, x + 30, 29);
    }
    AnsPic->Canvas()->Draw(0, 0, strip);
}

void TTestFrm::AnsPicPaint(TObject*) { PaintAnswerStrip(); }

bool TTestFrm::CanReopen(int X) const {
    // Whole division maps columns 60 to 89 to box index 2; column 300 gives 10, which the count
    // check refuses.
    const int i = X / kBoxWidth;
    return QuestionList && i < QuestionList->Count() && ReviewMode && i >= 0 && size_t(i) < AnswerStatus.size() &&
           AnswerStatus[size_t(i)] == asWrong;
}

void TTestFrm::AnsPicMouseDown(TObject*, TMouseButton, TShiftState, int X, int) {
    if (!CanReopen(X)) return;
    const int i = X / kBoxWidth;
    ShowQuestion(i);
    // Set before painting, so the frame moves to the opened box.
    CurrentQuestion = i;
    PaintAnswerStrip();
}

void TTestFrm::AnsPicMouseMove(TObject*, TShiftState, int X, int) {
    AnsPic->SetCursor(CanReopen(X) ? crHandPoint : crDefault);
}

void TTestFrm::AnsListClickCheck(TObject*) {
    const int selected = AnsList->ItemIndex();
    if (selected == -1) return;
    // The clicked row keeps its state, so the user can also untick it and have none.
    for (int i = 0; i < AnsList->Count(); ++i)
        if (i != selected) AnsList->SetChecked(i, false);
}

void TTestFrm::AnsListKeyPress(TObject* Sender, char& Key) {
    if (Key == 13) ChkAnsBtnClick(Sender);
}
