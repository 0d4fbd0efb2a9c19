// One damaged question file through the reader: it may load or raise ECockup or EBadFile, nothing
// else, and what it loads must be safe to use. Shared by the mutation test and the libFuzzer target.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TopicTest.h"

inline void ReadDamagedQuestionFile(const uint8_t* data, size_t size) {
    TMemoryStream s(std::vector<uint8_t>(data, data + size));
    TStringList list;
    try {
        ReadQuestions(list, s, {});
    } catch (const ECockup&) {
    } catch (const EBadFile&) {
    }
    TBitmap target(16, 16);
    for (int i = 0; i < list.Count(); ++i) {
        std::unique_ptr<TQuestion> q(static_cast<TQuestion*>(list.Objects(i)));
        for (int a = 0; a <= q->AnswerCount(); ++a) {
            q->GetAnswer(a);
            q->GetAnswerFlag(a);
        }
        if (TPicture* p = q->GetPicture(); p && p->Graphic()) {
            try {
                target.Canvas()->StretchDraw(Rect(0, 0, 16, 16), *p->Graphic());
            } catch (const Exception&) {
                // A picture that decodes but cannot be drawn is the drawing's failure, shown by the window.
            }
        }
    }
}
