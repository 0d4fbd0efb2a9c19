// Draws the pictures of the question file into a folder: tw_qstpics <folder>.
// Writes pictures.stamp last, so the build knows the set is complete.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Encoders.h"
#include "Products.h"

namespace {

// The extension alone picks the path: .emf records the calls without any bitmap, the others draw
// on one and encode it. The match is case-sensitive, so ".BMP" ends in the exception.
std::vector<uint8_t> Render(const TProduct& p) {
    const std::string ext = std::filesystem::path(p.File).extension().string();
    if (ext == ".emf") {
        TEmfSketch emf(p.Width, p.Height);
        p.Draw(emf, p.Width, p.Height);
        return emf.Finish();
    }
    TBitmap b(p.Width, p.Height);
    TCanvasSketch canvas(*b.Canvas());
    p.Draw(canvas, p.Width, p.Height);
    if (ext == ".bmp") return EncodeBmp(b);
    if (ext == ".jpg") return EncodeJpeg(b);
    if (ext == ".gif") return EncodeGif(b);
    throw Exception("no writer for " + ext);
}

// A failed open leaves the stream in a failed state, so the one test at the end covers opening as
// well as writing. Empty bytes give an empty file, as the stamp needs.
bool Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream o(path, std::ios::binary);
    o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(o);
}

}  // namespace

// Returns 2 for wrong arguments, 1 when a picture or the folder fails, 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tw_qstpics <folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        for (const TProduct& p : Products())
            if (!Write(dir / p.File, Render(p))) throw Exception(std::string("cannot write ") + p.File);
        // Any throw in the loop skips this line.
        if (!Write(dir / "pictures.stamp", {})) throw Exception("cannot write pictures.stamp");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tw_qstpics: %s\n", e.what());
        return 1;
    }
    return 0;
}
