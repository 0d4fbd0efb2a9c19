// Draws the program's artwork and writes it as BMP files.
// Usage: tw_artgen <resource dir> <image dir> <resource name>...
// The names are the build's list of resources; a picture missing from either side stops the build.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "Artwork.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tw_artgen <resource dir> <image dir> <resource name>...\n");
        return 2;
    }
    // Text needs a font engine, not a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qargc = 1;
    QGuiApplication app(qargc, argv);

    const std::string resourceDir = argv[1], imageDir = argv[2];
    std::set<std::string> listed(argv + 3, argv + argc), drawn;
    for (const art::TArtwork& a : art::Artworks())
        if (a.Destination == art::dsResource) drawn.insert(a.Name);
    int rc = 0;
    for (const std::string& n : listed)
        if (!drawn.count(n)) {
            std::fprintf(stderr, "tw_artgen: no picture is drawn for the resource %s\n", n.c_str());
            rc = 1;
        }
    for (const std::string& n : drawn)
        if (!listed.count(n)) {
            std::fprintf(stderr, "tw_artgen: %s is drawn but not listed in the build\n", n.c_str());
            rc = 1;
        }
    if (rc) return rc;

    try {
        std::filesystem::create_directories(resourceDir);
        std::filesystem::create_directories(imageDir);
        for (const art::TArtwork& a : art::Artworks()) {
            TBitmap b;
            art::Render(a, b);
            const std::string& dir = a.Destination == art::dsResource ? resourceDir : imageDir;
            b.SaveToFile(dir + "/" + a.FileName());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tw_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
