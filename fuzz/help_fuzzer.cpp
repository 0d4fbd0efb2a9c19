// The help file reader: any bytes read as a sound file or raise EHelpFile.
#include "HelpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        THelpFile f = ReadHelpFile(data, size);
        CheckHelpFile(f);
    } catch (const EHelpFile&) {
    }
    return 0;
}
