// What every fuzz target needs before its first input.
#pragma once

#include <QGuiApplication>
#include <cstdlib>

// Text in pictures needs Qt's font engine, which needs an application object.
inline void StartFuzzing() {
    static bool started = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzzer";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        return true;
    }();
    (void)started;
}
