// The question file reader, with every picture it keeps drawn as the test window would.
#include "FuzzTarget.h"
#include "QuestionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = (StartFuzzing(), InitTopicTest(), true);
    (void)started;
    ReadDamagedQuestionFile(data, size);
    return 0;
}
