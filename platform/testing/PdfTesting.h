// Reads printed PDF files back with poppler's tools (pdfinfo, pdftotext, pdfimages), for the tests
// of printing.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace pdf {

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The command's standard output; a failing command fails the test.
inline std::string Run(const std::string& command) {
    std::string out;
    FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    EXPECT_EQ(status, 0) << command << " (are poppler-utils installed?)";
    return out;
}

inline int Pages(const std::string& file) {
    std::istringstream in(Run("pdfinfo " + Quote(file)));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    ADD_FAILURE() << "pdfinfo gives no page count for " << file;
    return -1;
}

// The text of one page (from 1).
inline std::string Text(const std::string& file, int page) {
    const std::string p = std::to_string(page);
    return Run("pdftotext -f " + p + " -l " + p + " " + Quote(file) + " -");
}

// A word's box on a page, in points from the page's top left.
struct Box {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};
inline bool WordBox(const std::string& file, int page, const std::string& word, Box& box) {
    const std::string p = std::to_string(page);
    std::string html = Run("pdftotext -bbox -f " + p + " -l " + p + " " + Quote(file) + " -");
    size_t at = html.find(">" + word + "</word>");
    if (at == std::string::npos) return false;
    size_t start = html.rfind("<word", at);
    std::string tag = html.substr(start, at - start);
    auto attr = [&](const char* name) {
        size_t a = tag.find(std::string(name) + "=\"");
        return std::stod(tag.substr(a + std::string(name).size() + 2));
    };
    box = Box{attr("xMin"), attr("yMin"), attr("xMax"), attr("yMax")};
    return true;
}

// One row of `pdfimages -list` per picture drawn, in page order.
struct ImageEntry {
    int Page = 0, Width = 0, Height = 0;
    std::string Encoding;     // "image" (lossless) or "jpeg", ...
    std::string Interpolate;  // "no": the printer shows the pixels unsmoothed
    int XPpi = 0;             // the picture's pixels per inch on the page
};
inline std::vector<ImageEntry> ImageList(const std::string& file) {
    std::istringstream in(Run("pdfimages -list " + Quote(file)));
    std::vector<ImageEntry> out;
    std::string line;
    std::getline(in, line);  // the heading
    std::getline(in, line);  // its rule
    while (std::getline(in, line)) {
        std::istringstream row(line);
        ImageEntry e;
        std::string num, type, color, comp, bpc, object, id;
        if (row >> e.Page >> num >> type >> e.Width >> e.Height >> color >> comp >> bpc >> e.Encoding >>
            e.Interpolate >> object >> id >> e.XPpi)
            out.push_back(e);
    }
    return out;
}

// The pictures as stored in the file, in page order.
inline std::vector<QImage> Images(const std::string& file) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(file).parent_path() / (fs::path(file).stem().string() + "-images");
    fs::remove_all(dir);
    fs::create_directories(dir);
    Run("pdfimages -png " + Quote(file) + " " + Quote((dir / "img").string()));
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path());
    std::sort(names.begin(), names.end());
    std::vector<QImage> out;
    for (const fs::path& n : names) out.push_back(QImage(QString::fromStdString(n.string())).convertToFormat(QImage::Format_RGB32));
    fs::remove_all(dir);
    return out;
}

}  // namespace pdf
