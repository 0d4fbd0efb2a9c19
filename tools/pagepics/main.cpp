// Draws the topic pages' pictures into the image folder: tw_pagepics <image dir> <file name>...
// The names are the build's list of outputs; a picture missing from either side stops the build.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "PagePictures.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tw_pagepics <image dir> <file name>...\n");
        return 2;
    }
    // Text needs a font engine, not a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qargc = 1;
    QGuiApplication app(qargc, argv);

    const std::filesystem::path dir = argv[1];
    std::set<std::string> listed(argv + 2, argv + argc), drawn;
    for (const pagepics::TPagePicture& p : pagepics::PagePictures()) drawn.insert(p.File);
    int rc = 0;
    for (const std::string& n : listed)
        if (!drawn.count(n)) {
            std::fprintf(stderr, "tw_pagepics: no picture is drawn for %s\n", n.c_str());
            rc = 1;
        }
    for (const std::string& n : drawn)
        if (!listed.count(n)) {
            std::fprintf(stderr, "tw_pagepics: %s is drawn but not listed in the build\n", n.c_str());
            rc = 1;
        }
    if (rc) return rc;

    try {
        std::filesystem::create_directories(dir);
        for (const pagepics::TPagePicture& p : pagepics::PagePictures()) {
            const std::vector<uint8_t> bytes = pagepics::EncodePicture(p);
            std::ofstream o(dir / p.File, std::ios::binary);
            o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!o) throw Exception(std::string("cannot write ") + p.File);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tw_pagepics: %s\n", e.what());
        return 1;
    }
    return 0;
}
