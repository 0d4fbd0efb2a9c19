// The readable source of the help file, compiled to the model that HelpFile.h writes.
#pragma once

#include <string>

#include "HelpFile.h"

// A source the compiler refuses; Message is "name:line: what is wrong".
class EHelpSource : public Exception {
public:
    EHelpSource(const std::string& name, int line, const std::string& what)
        : Exception(name + ":" + std::to_string(line) + ": " + what), Line(line) {}
    int Line;
};

THelpFile CompileHelpSource(const std::string& text, const std::string& name);
