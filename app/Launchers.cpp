// Opening the test window and the puzzle window.
#include "Main.h"
#include "TopicTest.h"
#include "puzzle.h"
#include "question.h"

void ProcessName(TProcess Process, std::string& Name) {
    static const char* const names[] = {"extrusion",   "injection moulding", "blow moulding", "vacuum forming",
                                        "compression moulding", "calendering", "line bending",  "rotational moulding"};
    if (Process >= pcExtrude && Process <= pcRotMold) Name = names[Process - 1];
}

namespace {
std::string QuestionFile() { return ExtractFilePath(Application->ExeName()) + "data/testdata.qst"; }

// The question file's topic for each process (the last two are numbered the other way round).
TTopicSet TopicsOf(TProcess p) {
    static const int topics[] = {tpExtrude, tpInject, tpBlow, tpVac, tpComp, tpCalender, tpStripBend, tpRotMold};
    if (p < pcExtrude || p > pcRotMold) return TTopicSet{};
    return TopicSetOf({topics[p - 1]});
}

// One test window at most: a new one when none is open, else the open one restarts.
void LaunchTest(const std::string& file, TTopicSet topics, const std::string& caption, bool reportFailure) {
    if (TestOpen) {
        TestFrm->SetCaption(caption);
        TestFrm->StartTest(file, topics);
        return;
    }
    TestFrm = new TTestFrm(Application);
    try {
        TestFrm->StartTest(file, topics);
        TestFrm->SetCaption(caption);
        TestFrm->Show();
    } catch (const Exception& e) {
        Free(TestFrm);
        TestFrm = nullptr;
        TestOpen = False32;
        if (reportFailure) MessageDlg(e.Message, mtError, Buttons({mbOK}), 0);
    }
}
}  // namespace

void TMainFrm::TestBtnClick(TObject*) {
    std::string name;
    ProcessName(CurrentProcess, name);
    LaunchTest(QuestionFile(), TopicsOf(CurrentProcess), "Topic test - " + name, false);
}

void TMainFrm::Extrusion2Click(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    int topic = item ? item->Tag : 0;
    std::string name;
    TopicName(topic, name);
    LaunchTest(QuestionFile(), TopicSetOf({topic}), "Topic test - " + name, false);
}

void TMainFrm::GeneraltestClick(TObject*) { LaunchTest(QuestionFile(), TTopicSet{}, "Test - all topics", false); }

void TMainFrm::Opentest1Click(TObject*) {
    if (!OpenDlg->Execute()) return;
    LaunchTest(OpenDlg->FileName, TTopicSet{}, "Test - " + ExtractFileName(OpenDlg->FileName), true);
}

namespace {
// The puzzle window reads PuzzleNo while it is created and lives for one modal showing.
void LaunchPuzzle(TProcess picture) {
    PuzzleNo = picture;
    TOwned<TPuzFrm> puzzle(new TPuzFrm(Application));
    puzzle->ShowModal();
}
}  // namespace

void TMainFrm::puzzleExecute(TObject*) { LaunchPuzzle(CurrentProcess); }

void TMainFrm::PicPuzzle1Click(TObject* Sender) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) LaunchPuzzle(TProcess(item->Tag));
}
