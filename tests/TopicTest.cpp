#include "TopicTest.h"

#include <memory>

#include "Dialogs.h"

int32_t QuestionFileMagic = 0;

void InitTopicTest() { QuestionFileMagic = 81701; }

void ReadQuestions(TStringList& QuestionList, TStream& Stream, TTopicSet Topics) {
    uint8_t b[4] = {};
    auto readInt = [&] {
        if (Stream.Read(b, 4) != 4) throw EBadFile("Invalid question file");
        return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    };
    if (readInt() != QuestionFileMagic) throw EBadFile("Invalid question file");
    // A file cut inside its header is no question file either.
    int32_t count = readInt();
    for (int32_t i = 0; i < count; ++i) {
        auto q = std::make_unique<TQuestion>();
        q->LoadFromStream(Stream);
        if (Topics.SubsetOf(q->FTopics)) QuestionList.Add("", q.release());
    }
}

void LoadQuestions(TStringList& QuestionList, const std::string& FileName, TTopicSet Topics) {
    try {
        TFileStream stream(FileName, fmOpenRead);
        ReadQuestions(QuestionList, stream, Topics);
    } catch (const ECockup& e) {
        // The file is closed by now; the test goes on with what was read.
        MessageDlg(e.Message, mtError, Buttons({mbOK}), 0);
    }
}
