// Compiles the help source into the help file: hlpc <source> <output>.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "HelpSource.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: hlpc <source> <output>\n";
        return 2;
    }
    const std::string source = argv[1], output = argv[2];
    try {
        std::ifstream in(source, std::ios::binary);
        if (!in) throw Exception("cannot read " + source);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<uint8_t> bytes = WriteHelpFile(CompileHelpSource(text.str(), source));
        // Written aside and renamed, so a failed run never leaves half a help file.
        const std::string temp = output + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out.flush()) throw Exception("cannot write " + temp);
        }
        if (std::rename(temp.c_str(), output.c_str()) != 0) throw Exception("cannot write " + output);
    } catch (const EHelpSource& e) {
        std::cerr << e.Message << "\n";
        return 1;
    } catch (const Exception& e) {
        std::cerr << source << ": " << e.Message << "\n";
        return 1;
    }
    return 0;
}
