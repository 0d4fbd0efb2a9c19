// The topic test window's module. For now: the question file reader, which the window's
// LoadQuestions method calls.
#pragma once

#include <cstdint>
#include <string>

#include "GlobDecs.h"
#include "SysUtils.h"
#include "question.h"

// A file that is not a question file.
class EBadFile : public Exception {
public:
    using Exception::Exception;
};

// The value a question file begins with; set by InitTopicTest.
extern int32_t QuestionFileMagic;

// Starts the module; called by the program's start-up routine.
void InitTopicTest();

// Appends to QuestionList, in file order, every question of the file whose topics include all of
// Topics (an empty Topics takes all), each as an item with an empty string and the TQuestion as its
// object. A malformed record is shown in an error box and ends the reading: the questions before it
// stay. A file that cannot be opened raises EInOutError, one that is not a question file EBadFile.
void LoadQuestions(TStringList& QuestionList, const std::string& FileName, TTopicSet Topics);

// The same on an open stream, from its position; a malformed record raises ECockup instead of
// being shown, after the questions before it were appended.
void ReadQuestions(TStringList& QuestionList, TStream& Stream, TTopicSet Topics);
