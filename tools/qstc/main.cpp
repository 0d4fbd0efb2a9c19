// Compiles the question source (data/questions/*.txt) into the binary question file the program reads.
// Usage: tw_qstc -o <out.qst> [-p <picture folder>]... <source.txt>...
//
// Source format: a question starts with its "kind:" line; then one "key: value" line per field.
// A line that starts with a space or tab continues the value above it; lines starting with # are
// comments; blank lines are ignored. Keys:
//   kind:     choice | process | material | text
//   topics:   topic names separated by commas, or "none" (the question is then only in the test on
//             all topics)
//   text:     the question (choice and text kinds)
//   picture:  a .bmp, .jpg, .gif, .emf or .wmf file from a picture folder (process and material
//             kinds; optional for text)
//   correct:  the right answer (exactly one; choice, process and material kinds)
//   answer:   a wrong answer that is offered
//   hidden:   a wrong answer kept in the list but not offered (process and material kinds)
// Answers keep their order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kTopics[] = {"extrusion",           "injection moulding", "blow moulding",
                               "vacuum forming",      "compression moulding", "calendering",
                               "rotational moulding", "line bending"};

enum Kind { kChoice = 0, kProcess = 1, kMaterial = 2, kText = 3 };

struct Answer {
    std::string Text;
    bool Offered = true;
    bool Correct = false;
    int Line = 0;
};

struct Question {
    std::string File;
    int Line = 0;
    int Kind = -1;
    uint8_t Topics = 0;
    bool TopicsGiven = false;
    std::string Text;
    int TextLine = 0;
    std::string Picture;
    int PictureLine = 0;
    std::vector<Answer> Answers;
    std::vector<uint8_t> PictureData;
    uint8_t Format = 0;
};

// Errors are listed by file and line once every check has run.
class Errors {
public:
    void Add(const std::string& file, int line, const std::string& what) {
        auto f = std::find(Files.begin(), Files.end(), file);
        if (f == Files.end()) f = Files.insert(Files.end(), file);
        List.push_back({int(f - Files.begin()), line, file + ":" + std::to_string(line) + ": " + what});
    }
    int Count() const { return int(List.size()); }
    void Print() {
        std::stable_sort(List.begin(), List.end(),
                         [](const Entry& a, const Entry& b) { return std::pair(a.File, a.Line) < std::pair(b.File, b.Line); });
        for (const Entry& e : List) std::fprintf(stderr, "%s\n", e.Text.c_str());
    }

private:
    struct Entry {
        int File, Line;
        std::string Text;
    };
    std::vector<std::string> Files;
    std::vector<Entry> List;
};

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// UTF-8 to the file's Windows-1252; false for text it cannot hold.
bool ToAnsi(const std::string& utf8, std::string& out, std::string& why) {
    static const std::map<char32_t, uint8_t> k80 = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
        {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
        {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
        {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
        {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        char32_t u;
        int n;
        if (c < 0x80) u = c, n = 1;
        else if ((c & 0xE0) == 0xC0) u = c & 0x1F, n = 2;
        else if ((c & 0xF0) == 0xE0) u = c & 0x0F, n = 3;
        else if ((c & 0xF8) == 0xF0) u = c & 0x07, n = 4;
        else return why = "the text is not UTF-8", false;
        if (i + size_t(n) > utf8.size()) return why = "the text is not UTF-8", false;
        for (int k = 1; k < n; ++k) {
            unsigned char d = utf8[i + size_t(k)];
            if ((d & 0xC0) != 0x80) return why = "the text is not UTF-8", false;
            u = u << 6 | (d & 0x3F);
        }
        i += size_t(n);
        if (u < 0x20) return why = "the text holds a control character", false;
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
        } else if (auto f = k80.find(u); f != k80.end()) {
            out += char(f->second);
        } else {
            char buf[64];
            std::snprintf(buf, sizeof buf, "the character U+%04X has no place in the file's code page", unsigned(u));
            return why = buf, false;
        }
    }
    return true;
}

// The picture's format from its name, checked against the file's first bytes.
uint8_t PictureFormat(const std::string& name, const std::vector<uint8_t>& d, std::string& why) {
    std::string ext = Lower(fs::path(name).extension().string());
    auto starts = [&](std::initializer_list<uint8_t> sig) {
        if (d.size() < sig.size()) return false;
        size_t i = 0;
        for (uint8_t b : sig)
            if (d[i++] != b) return false;
        return true;
    };
    if (ext == ".bmp") {
        if (starts({'B', 'M'})) return 1;
        why = "is not a BMP file";
    } else if (ext == ".jpg" || ext == ".jpeg") {
        if (starts({0xFF, 0xD8, 0xFF})) return 2;
        why = "is not a JPEG file";
    } else if (ext == ".emf") {
        if (starts({1, 0, 0, 0}) && d.size() >= 44 && d[40] == ' ' && d[41] == 'E' && d[42] == 'M' && d[43] == 'F')
            return 3;
        why = "is not an enhanced metafile";
    } else if (ext == ".wmf") {
        if (starts({0xD7, 0xCD, 0xC6, 0x9A})) return 3;
        why = "is not a placeable Windows metafile";
    } else if (ext == ".gif") {
        if (starts({'G', 'I', 'F', '8'})) return 4;
        why = "is not a GIF file";
    } else {
        why = "has an unknown picture type (use .bmp, .jpg, .gif, .emf or .wmf)";
    }
    return 0;
}

bool ReadFile(const fs::path& p, std::vector<uint8_t>& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return bool(in) || in.eof();
}

void Parse(const std::string& path, std::vector<Question>& qs, Errors& err) {
    std::ifstream in(path);
    if (!in) {
        err.Add(path, 0, "cannot read the file");
        return;
    }
    const std::string& file = path;
    std::string line;
    std::string* open = nullptr;  // the value a continuation line extends
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') {
            open = nullptr;
            continue;
        }
        if (line[0] == ' ' || line[0] == '\t') {
            if (!open) err.Add(file, n, "an indented line continues nothing");
            else *open += " " + t;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            err.Add(file, n, "expected \"key: value\"");
            open = nullptr;
            continue;
        }
        std::string key = Lower(Trim(line.substr(0, colon))), value = Trim(line.substr(colon + 1));
        open = nullptr;
        if (key == "kind") {
            Question q;
            q.File = file;
            q.Line = n;
            static const std::map<std::string, int> kinds = {
                {"choice", kChoice}, {"process", kProcess}, {"material", kMaterial}, {"text", kText}};
            auto k = kinds.find(Lower(value));
            if (k == kinds.end()) err.Add(file, n, "unknown kind \"" + value + "\" (choice, process, material or text)");
            else q.Kind = k->second;
            qs.push_back(q);
            continue;
        }
        if (qs.empty() || qs.back().File != file) {
            err.Add(file, n, "\"" + key + ":\" before the first \"kind:\" line");
            continue;
        }
        Question& q = qs.back();
        if (value.empty()) err.Add(file, n, "\"" + key + ":\" has no value");
        if (key == "topics") {
            if (q.TopicsGiven) err.Add(file, n, "a second \"topics:\" line");
            q.TopicsGiven = true;
            if (Lower(value) == "none") continue;
            std::stringstream list(value);
            for (std::string name; std::getline(list, name, ',');) {
                name = Lower(Trim(name));
                int t = -1;
                for (int i = 0; i < 8; ++i)
                    if (name == kTopics[i]) t = i;
                if (t < 0) {
                    std::string all;
                    for (const char* k : kTopics) all += std::string(all.empty() ? "" : ", ") + k;
                    err.Add(file, n, "unknown topic \"" + name + "\" (topics are: " + all + ", or none)");
                } else if (q.Topics & (1 << t)) {
                    err.Add(file, n, "topic \"" + name + "\" given twice");
                } else {
                    q.Topics |= uint8_t(1 << t);
                }
            }
        } else if (key == "text") {
            if (q.TextLine) err.Add(file, n, "a second \"text:\" line");
            q.Text = value;
            q.TextLine = n;
            open = &q.Text;
        } else if (key == "picture") {
            if (q.PictureLine) err.Add(file, n, "a second \"picture:\" line");
            q.Picture = value;
            q.PictureLine = n;
        } else if (key == "correct" || key == "answer" || key == "hidden") {
            q.Answers.push_back(Answer{value, key != "hidden", key == "correct", n});
            open = &q.Answers.back().Text;
        } else {
            err.Add(file, n, "unknown key \"" + key + "\" (kind, topics, text, picture, correct, answer, hidden)");
        }
    }
}

void Check(Question& q, const std::vector<fs::path>& pictureDirs, Errors& err) {
    if (q.Kind < 0) return;  // already reported
    auto bad = [&](int line, const std::string& what) { err.Add(q.File, line ? line : q.Line, what); };
    if (!q.TopicsGiven) bad(q.Line, "the question has no \"topics:\" line (use \"topics: none\" for none)");
    const bool hasAnswers = q.Kind != kText;
    const bool hasText = q.Kind == kChoice || q.Kind == kText;
    if (hasText && q.Text.empty()) bad(q.Line, "the question has no \"text:\"");
    if (!hasText && q.TextLine) bad(q.TextLine, "a picture question has no text of its own: its question is fixed");
    if (q.Kind == kChoice && q.PictureLine) bad(q.PictureLine, "a multiple-choice question cannot have a picture");
    if ((q.Kind == kProcess || q.Kind == kMaterial) && !q.PictureLine) bad(q.Line, "the question needs a \"picture:\"");
    if (!hasAnswers && !q.Answers.empty()) bad(q.Answers[0].Line, "a text question has no answers");
    if (hasAnswers) {
        int correct = 0, offered = 0;
        for (const Answer& a : q.Answers) {
            correct += a.Correct;
            offered += a.Offered;
            if (!a.Offered && q.Kind == kChoice)
                bad(a.Line, "every answer of a multiple-choice question is offered: \"hidden:\" is for picture questions");
        }
        if (correct != 1) bad(q.Line, "the question needs exactly one \"correct:\" answer, not " + std::to_string(correct));
        if (offered < 2) bad(q.Line, "the question needs at least two offered answers");
        if (offered > 26) bad(q.Line, "more than 26 offered answers cannot be lettered A to Z");
    }
    std::string why;
    auto toAnsi = [&](std::string& s, int line) {
        std::string ansi;
        if (!ToAnsi(s, ansi, why)) bad(line, why);
        s = ansi;
    };
    toAnsi(q.Text, q.TextLine);
    for (Answer& a : q.Answers) toAnsi(a.Text, a.Line);
    if (q.PictureLine && fs::path(q.Picture).filename() != fs::path(q.Picture)) {
        bad(q.PictureLine, "\"picture:\" takes a file name from a picture folder, not a path");
    } else if (q.PictureLine) {
        fs::path found;
        for (const fs::path& d : pictureDirs)
            if (fs::is_regular_file(d / q.Picture)) {
                found = d / q.Picture;
                break;
            }
        if (found.empty()) {
            bad(q.PictureLine, "picture \"" + q.Picture + "\" is in no picture folder");
        } else if (!ReadFile(found, q.PictureData) || q.PictureData.empty()) {
            bad(q.PictureLine, "cannot read picture \"" + found.string() + "\"");
        } else if (q.PictureData.size() > 0x7FFFFFFF) {
            bad(q.PictureLine, "picture \"" + q.Picture + "\" is too large");
        } else if ((q.Format = PictureFormat(q.Picture, q.PictureData, why)) == 0) {
            bad(q.PictureLine, "picture \"" + q.Picture + "\" " + why);
        }
    }
}

class Writer {
public:
    void U8(uint8_t v) { Out.push_back(char(v)); }
    void I32(int64_t v) {
        for (int i = 0; i < 4; ++i) U8(uint8_t(uint64_t(v) >> (8 * i)));
    }
    void Str(const std::string& s) {
        I32(int64_t(s.size()));
        Out += s;
    }
    std::string Out;
};

std::string Compile(const std::vector<Question>& qs) {
    Writer w;
    w.I32(81701);
    w.I32(int64_t(qs.size()));
    for (const Question& q : qs) {
        w.U8(uint8_t(q.Kind));
        w.U8(q.Format);
        w.U8(q.Topics);
        for (int i = 1; i < 13; ++i) w.U8(0);
        w.I32(0);  // a header value the reader skips
        if (q.Kind == kChoice || q.Kind == kText) w.Str(q.Text);
        if (q.Kind == kText) w.I32(0);  // a value the reader skips
        if (q.Kind != kText) {
            w.I32(int64_t(q.Answers.size()));
            int correct = -1;
            for (size_t i = 0; i < q.Answers.size(); ++i) {
                w.Str(q.Answers[i].Text);
                w.U8(q.Answers[i].Offered ? 1 : 0);
                if (q.Answers[i].Correct) correct = int(i);
            }
            w.I32(correct);
        }
        if (q.Kind == kProcess || q.Kind == kMaterial || (q.Kind == kText && q.Format != 0)) {
            w.I32(int64_t(q.PictureData.size()));
            w.Out.append(q.PictureData.begin(), q.PictureData.end());
        }
    }
    return w.Out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::vector<fs::path> pictureDirs;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "-p" && i + 1 < argc) {
            pictureDirs.emplace_back(argv[++i]);
        } else {
            sources.push_back(a);
        }
    }
    if (out.empty() || sources.empty()) {
        std::fprintf(stderr, "usage: tw_qstc -o out.qst [-p picture-folder]... source.txt...\n");
        return 2;
    }
    Errors err;
    std::vector<Question> qs;
    for (const std::string& s : sources) Parse(s, qs, err);
    for (Question& q : qs) Check(q, pictureDirs, err);
    if (qs.empty() && err.Count() == 0) err.Add(sources[0], 0, "the source holds no questions");
    if (err.Count()) {
        err.Print();
        std::fprintf(stderr, "tw_qstc: %d error(s); %s not written\n", err.Count(), out.c_str());
        return 1;
    }
    std::string bytes = Compile(qs);
    std::string tmp = out + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary);
        o.write(bytes.data(), std::streamsize(bytes.size()));
        if (!o) {
            std::fprintf(stderr, "tw_qstc: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "tw_qstc: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    int perTopic[8] = {}, none = 0;
    for (const Question& q : qs) {
        for (int t = 0; t < 8; ++t) perTopic[t] += (q.Topics >> t) & 1;
        none += q.Topics == 0;
    }
    std::printf("tw_qstc: %zu questions:", qs.size());
    for (int t = 0; t < 8; ++t) std::printf(" %s %d,", kTopics[t], perTopic[t]);
    std::printf(" no topic %d\n", none);
    return 0;
}
