// The program's modules start in a fixed order and end in the reverse one.
#pragma once

void InitModules();
void DoneModules();
