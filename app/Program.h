// The program's whole run, from the platform's start to the modules' end.
#pragma once

#include <functional>

class TForm;

// created runs once the main window exists, before the message loop (the start-up benchmark
// watches for its first paint there).
int RunProgram(int argc, char** argv, const std::function<void(TForm*)>& created = nullptr);
