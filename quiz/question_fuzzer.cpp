// libFuzzer target for the question file reader (built with -DTARNWICK_FUZZ=ON and clang).
#include "QuestionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = (InitTopicTest(), true);
    (void)started;
    ReadDamagedQuestionFile(data, size);
    return 0;
}
