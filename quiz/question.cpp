#include "question.h"

#include <array>

namespace {

// Fields of one record, read with every length checked against what is left of the stream, so a
// damaged count can never make us allocate or read more than the file holds.
class TRecordReader {
public:
    explicit TRecordReader(TStream& stream) : S(stream), Left(stream.Remaining()) {}

    void Bytes(void* buffer, int64_t count) {
        if (count > Left || S.Read(buffer, count) != count)
            throw ECockup("The question file ends inside a question record");
        Left -= count;
    }
    uint8_t Byte() {
        uint8_t b = 0;
        Bytes(&b, 1);
        return b;
    }
    int32_t Int() {
        uint8_t b[4];
        Bytes(b, 4);
        return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    std::string String() {
        int32_t n = Int();
        if (n < 0) throw ECockup("A question record holds a text of negative length");
        if (n > Left) throw ECockup("A question record holds a text longer than the rest of the file");
        std::string s(size_t(n), '\0');
        Bytes(s.data(), n);
        return s;
    }

    TStream& S;
    int64_t Left;
};

std::unique_ptr<TGraphic> DecoderFor(uint8_t format) {
    switch (format) {
        case gfBitmap: return std::make_unique<TBitmap>();
        case gfJPEG: return std::make_unique<TJPEGImage>();
        case gfMetafile: return std::make_unique<TMetafile>();
        case gfGIF: return std::make_unique<TGIFImage>();
        default: return nullptr;  // the picture bytes are skipped
    }
}

// The picture block: its size, then one whole image file, decoded from exactly those bytes.
void ReadPicture(TRecordReader& r, uint8_t format, std::unique_ptr<TPicture>& picture) {
    try {
        picture = std::make_unique<TPicture>();
        std::unique_ptr<TGraphic> decoder = DecoderFor(format);
        int32_t size = r.Int();
        if (size < 0 || size > r.Left) throw ECockup("bad picture size");
        TMemoryStream data{std::vector<uint8_t>(size_t(size))};
        r.Bytes(data.Data.data(), size);
        if (decoder) {
            decoder->LoadFromStream(data);
            // The picture keeps the decoded graphic itself, so a metafile stays a metafile.
            picture->SetGraphic(std::move(decoder));
        }
    } catch (const std::exception&) {
        throw ECockup("Error loading picture");
    }
}

}  // namespace

TQuestion::TQuestion() = default;

TQuestion::~TQuestion() { ClearAnswers(); }

std::string TQuestion::GetAnswer(int Index) const {
    if (Index >= AnswerCount()) return std::string();
    return FAnswers.Strings(Index);
}

uint8_t TQuestion::GetAnswerFlag(int Index) const {
    if (Index < 0 || size_t(Index) >= FAnswerFlags.size()) return 0;
    return FAnswerFlags[size_t(Index)];
}

void TQuestion::ClearAnswers() {
    while (FAnswers.Count() > 0) {
        delete FAnswers.Objects(0);
        FAnswers.Delete(0);
    }
}

void TQuestion::LoadFromStream(TStream& Stream) {
    TRecordReader r(Stream);
    if (r.Left <= 0) throw ECockup("The question file holds fewer questions than it says");
    FKind = r.Byte();
    FGraphicFormat = r.Byte();
    r.Bytes(FTopics.Bytes.data(), int64_t(FTopics.Bytes.size()));
    r.Int();  // not used
    if (FKind == qkMultipleChoice && FGraphicFormat != gfNone) throw ECockup("MC question with graphic");

    auto answers = [&] {
        int32_t m = r.Int();
        if (m < 0) throw ECockup("A question record has a negative number of answers");
        // Each answer takes at least its length and its flag, and the correct answer's index follows.
        if (m > (r.Left - 4) / 5) throw ECockup("A question record has more answers than the file holds");
        FAnswerFlags.assign(size_t(m), 0);
        for (int32_t i = 0; i < m; ++i) {
            FAnswers.Add(r.String());
            FAnswerFlags[size_t(i)] = r.Byte();
        }
        FCorrectAnswer = r.Int();
    };

    switch (FKind) {
        case qkMultipleChoice:
            FText = r.String();
            answers();
            break;
        case qkWhichProcess:
        case qkWhichMaterial:
            answers();
            ReadPicture(r, FGraphicFormat, FPicture);
            break;
        case qkTextPicture:
            FText = r.String();
            r.Int();  // not used
            if (FGraphicFormat != gfNone) ReadPicture(r, FGraphicFormat, FPicture);
            break;
        default:
            break;  // an unknown kind has nothing after the common fields
    }
}

void TopicName(int Topic, std::string& Name) {
    static const char* const kNames[] = {"extrusion",           "injection moulding", "blow moulding",
                                         "vacuum forming",      "compression moulding", "calendering",
                                         "rotational moulding", "line bending"};
    if (Topic >= 0 && Topic < 8) Name = kNames[Topic];
}

std::string AnsiToUtf8(const std::string& S) {
    // Windows-1252 differs from Latin-1 only at 0x80..0x9F; its five unused codes map to themselves.
    static constexpr std::array<char16_t, 32> k80 = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(S.size());
    for (unsigned char c : S) {
        char32_t u = c >= 0x80 && c < 0xA0 ? k80[c - 0x80] : c;
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}
