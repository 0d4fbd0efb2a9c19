// One question of a topic test, as read from a record of the question file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GlobDecs.h"
#include "Picture.h"
#include "SysUtils.h"

enum TQuestionKind : uint8_t {
    qkMultipleChoice = 0,  // text and answers, never a picture
    qkWhichProcess = 1,    // picture and answers; the question itself is fixed
    qkWhichMaterial = 2,   // picture and answers; the question itself is fixed
    qkTextPicture = 3,     // text, an optional picture, no answers
};

enum TGraphicFormat : uint8_t {
    gfNone = 0,
    gfBitmap = 1,
    gfJPEG = 2,
    gfMetafile = 3,  // enhanced, or Windows with the placeable header
    gfGIF = 4,
};

// A malformed question record, or a check with no answer ticked.
class ECockup : public Exception {
public:
    using Exception::Exception;
};

class TQuestion : public TObject {
public:
    TQuestion();
    ~TQuestion() override;
    TQuestion(const TQuestion&) = delete;
    TQuestion& operator=(const TQuestion&) = delete;

    // Reads one record from the stream's position and leaves the position after it.
    // A malformed record raises ECockup.
    void LoadFromStream(TStream& Stream);
    // Null when the record had no picture block.
    TPicture* GetPicture() const { return FPicture.get(); }
    // Empty past the last answer.
    std::string GetAnswer(int Index) const;
    // 0 outside the flags.
    uint8_t GetAnswerFlag(int Index) const;
    int AnswerCount() const { return FAnswers.Count(); }
    void ClearAnswers();

    std::string FText;            // 8-bit text as stored in the file
    TStringList FAnswers;         // answer texts in file order, no objects
    std::unique_ptr<TPicture> FPicture;
    uint8_t FKind = 0;            // a TQuestionKind, or any other value as read
    int32_t FCorrectAnswer = -1;  // index into FAnswers, counting hidden answers too
    uint8_t FGraphicFormat = 0;   // a TGraphicFormat, or any other value as read
    TTopicSet FTopics;
    std::vector<uint8_t> FAnswerFlags;  // non-zero: offered in a picture question
};

// The lower-case name of topic Topic (a TTopic); Name is left alone for any other number.
void TopicName(int Topic, std::string& Name);

// Texts in the question file are Windows-1252; the screen wants UTF-8.
std::string AnsiToUtf8(const std::string& S);
