// Writes a C++ source that holds the given files as a resource table.
// Usage: tw_embed <out.cpp> <symbol> <name> <file> [<name> <file> ...]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // After the symbol the arguments come in name and file pairs, so an odd remainder is refused.
    // No pairs at all is accepted and gives an empty table.
    if (argc < 3 || (argc - 3) % 2 != 0) {
        std::fprintf(stderr, "usage: tw_embed out.cpp symbol [name file]...\n");
        return 2;
    }
    std::string out = argv[1], symbol = argv[2];
    std::string text = "#include \"Resources.h\"\n\nnamespace {\n";
    // With argc 7 there are two resources: names in argv[3] and argv[5], files in argv[4] and
    // argv[6].
    int count = (argc - 3) / 2;
    for (int i = 0; i < count; ++i) {
        std::ifstream in(argv[4 + 2 * i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tw_embed: cannot read %s\n", argv[4 + 2 * i]);
            return 1;
        }
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        text += "const uint8_t r" + std::to_string(i) + "[] = {";
        for (size_t k = 0; k < bytes.size(); ++k) {
            if (k % 24 == 0) text += "\n";
            text += std::to_string(bytes[k]) + ",";
        }
        // C++ has no zero-length arrays, so an empty file gets one filler byte while its n
        // constant stays 0.
        if (bytes.empty()) text += "0";
        text += "};\nconstexpr size_t n" + std::to_string(i) + " = " + std::to_string(bytes.size()) + ";\n";
    }
    text += "const TResourceEntry entries[] = {\n";
    for (int i = 0; i < count; ++i) {
        std::string name = argv[3 + 2 * i];
        text += "  {\"" + name + "\", r" + std::to_string(i) + ", n" + std::to_string(i) + "},\n";
    }
    if (count == 0) text += "  {\"\", nullptr, 0},\n";
    // A const at namespace scope is local to its source file; the extern declaration before it
    // lets other sources link to the symbol.
    text += "};\n}  // namespace\n\nextern const TResourceTable " + symbol + ";\nconst TResourceTable " +
            symbol + "{entries, " + std::to_string(count) + "};\n";
    // The rename comes last, so a failed write leaves an existing output untouched.
    std::string tmp = out + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary);
        o << text;
        if (!o) return 1;
    }
    return std::rename(tmp.c_str(), out.c_str()) == 0 ? 0 : 1;
}
