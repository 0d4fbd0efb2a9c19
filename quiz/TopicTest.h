// The topic test window, its module globals and the question file reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Forms.h"
#include "Layout.h"
#include "GlobDecs.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "question.h"

// What the pictures of one question file may cost once decoded: each at most 4096 x 4096 pixels,
// all of them together twice that.
constexpr int64_t kMaxQuestionPicturePixels = int64_t(4096) * 4096;
constexpr int64_t kMaxQuestionFilePixels = 2 * kMaxQuestionPicturePixels;

// A file that is not a question file.
class EBadFile : public Exception {
public:
    using Exception::Exception;
};

// The mark of one question of the test.
enum TAnswerStatus : uint8_t {
    asUnchecked = 0,  // an empty box
    asRight = 1,      // a tick
    asWrong = 2,      // a cross
};

// Each item of the answer list carries the answer's place in the question's full answer list.
class TNumber : public TObject {
public:
    explicit TNumber(int32_t value) : Value(value) {}
    int32_t Value;
};

class TTestFrm;

// Globals of the test window's module.
extern TTestFrm* TestFrm;          // the one test window; the launchers create and reuse it
extern TStringList* QuestionList;  // the running test's questions in test order; owns them
extern int32_t QuestionFileMagic;  // the value a question file begins with
extern int CurrentQuestion;        // the question on view
extern std::vector<TAnswerStatus> AnswerStatus;  // one mark per question of QuestionList
extern int32_t ReviewMode;         // the last question was checked: crosses can be reopened
extern int32_t ResultShown;        // the first result message of the test was shown

// Starts and ends the module; called by the program's start-up and closing routines.
void InitTopicTest();
void DoneTopicTest();

// The modeless test window: one question at a time, a strip of marks above it.
// A launcher creates it with the application as owner (which sets TestOpen), or reuses it while
// TestOpen is true, and calls StartTest, SetCaption and Show. Closed, it frees itself and clears
// TestOpen; freeing it otherwise leaves TestOpen alone.
class TTestFrm : public TForm {
public:
    explicit TTestFrm(TComponent* owner);
    ~TTestFrm() override;

    void CreateParams(TCreateParams& params) override;

    // Starts a test of up to ten questions of FileName, drawn at random from those that belong to
    // every topic of Topics (an empty set: all). A file that cannot be opened (EInOutError) or is no
    // question file (EBadFile) passes out; a malformed record is shown and the test goes on.
    void StartTest(const std::string& FileName, TTopicSet Topics);

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ChkAnsBtnClick(TObject* Sender);
    void AnsListClickCheck(TObject* Sender);
    void AnsListKeyPress(TObject* Sender, char& Key);
    void AnsPicPaint(TObject* Sender);
    void AnsPicMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void AnsPicMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

    void ClearQuestions();
    void LoadQuestions(const std::string& FileName, TTopicSet Topics);
    void ShuffleQuestions();
    void TrimQuestions();
    void ClearAnswerList();
    void ShowQuestion(int Index);
    bool CheckAnswerSelected();
    bool AnswerIsCorrect();
    bool NoWrongAnswers();
    void PaintAnswerStrip();
    void ShowResult(bool AllCorrect);

    // The layout's handlers this window does not have (none).
    const std::vector<TUnboundHandler>& UnboundHandlers() const { return FUnbound; }

    TPanel* Panel1;
    TSpeedButton* ChkAnsBtn;
    TPaintBox* AnsPic;
    TPanel* MemoPanel;
    TPanel* PicPanel;
    TImage* Qpic;
    TMemo* memo;
    TSplitter* Splitter1;
    TCheckListBox* AnsList;

private:
    void BindComponents();
    // A test without questions shows none.
    void ShowNoQuestion();
    // The box under X of the strip holds a cross that a click may reopen.
    bool CanReopen(int X) const;
    std::vector<TUnboundHandler> FUnbound;
};

// S becomes the letter of the N-th offered answer: "A" for 0, "B" for 1, ...
void AnswerLetter(int N, std::string& S);

// Appends to QuestionList, in file order, every question of the file whose topics include all of
// Topics (an empty Topics takes all), each as an item with an empty string and the TQuestion as its
// object. A malformed record is shown in an error box and ends the reading: the questions before it
// stay. A file that cannot be opened raises EInOutError, one that is not a question file EBadFile.
void LoadQuestions(TStringList& QuestionList, const std::string& FileName, TTopicSet Topics);

// The same on an open stream, from its position; a malformed record raises ECockup instead of
// being shown, after the questions before it were appended.
void ReadQuestions(TStringList& QuestionList, TStream& Stream, TTopicSet Topics);
