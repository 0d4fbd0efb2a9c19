/*
 * Checks the help file writer and reader against each other through the bytes they exchange. A
 * small model is written and read back, its bytes are then cut, changed and lengthened, and
 * hand-built payloads with a correct checksum get past that barrier to reach the checks on
 * content. The last test breaks rules in the model itself and expects the writer to refuse it.
 */
#include "HelpFile.h"

#include <gtest/gtest.h>

namespace {
// The smallest model that still uses all block kinds, both styles, a link in each direction, a
// book and a topic without a context. The other tests change Topics[1], Contents[1] or Contents[2]
// by position, so the order here matters.
THelpFile SmallFile() {
    THelpFile f;
    f.Title = "Small help";
    f.Topics.push_back({"first", "First topic", 1000, {"alpha", "beta"},
                        {{THelpBlockKind::Heading, {{"Heading", 0, -1}}},
                         {THelpBlockKind::Paragraph, {{"plain ", 0, -1}, {"bold", hsBold, -1}, {" see ", 0, -1},
                                                      {"second", hsItalic, 1}}},
                         {THelpBlockKind::Bullet, {{"a bullet", 0, -1}}}}});
    f.Topics.push_back({"second", "Second topic", 0, {}, {{THelpBlockKind::Paragraph, {{"\xC3\xA9t\xC3\xA9", 0, 0}}}}});
    // The depth 1 line belongs to the book before it, and the last line returns to depth 0 and so
    // stands outside the book.
    f.Contents = {{0, true, "Book", -1}, {1, false, "", 0}, {0, false, "", 1}};
    return f;
}

THelpFile Read(const std::vector<uint8_t>& b) { return ReadHelpFile(b.data(), b.size()); }

TEST(HelpFile, WrittenFileReadsBackTheSame) {
    THelpFile f = SmallFile();
    EXPECT_EQ(Read(WriteHelpFile(f)), f);
    EXPECT_EQ(f.TopicByContext(1000), 0);
    // The second topic stores 0 as its context, but 0 means none, so looking for it must not find
    // that topic.
    EXPECT_EQ(f.TopicByContext(0), -1);
    EXPECT_EQ(f.TopicById("second"), 1);
}

// The checksum covers the payload and the header fields are checked, so every cut and every
// changed byte is refused rather than read as something else.
TEST(HelpFile, EveryTruncationAndEveryChangedByteIsRefused) {
    const std::vector<uint8_t> good = WriteHelpFile(SmallFile());
    // Starts with no bytes at all and stops one byte short, because the full length is the sound
    // file.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        EXPECT_THROW(Read(cut), EHelpFile) << "cut at " << n;
    }
    for (size_t i = 0; i < good.size(); ++i) {
        std::vector<uint8_t> bad = good;
        // XOR with a value other than zero changes the byte whatever it was, so no round tests an
        // unchanged file.
        bad[i] ^= 0x5A;
        EXPECT_THROW(Read(bad), EHelpFile) << "byte " << i;
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_THROW(Read(longer), EHelpFile);
}

// Payloads with a valid checksum whose contents lie: counts and sizes beyond the bytes left
// (which must not be allocated), references outside the topic list, unknown kinds.
struct TPayload {
    // The defaults give a sound payload of one topic, and each case changes one field. TitleLength
    // with all bits set means the true length of the title; Link with all bits set is -1, no link.
    uint32_t Topics = 1, TitleLength = 0xFFFFFFFFu, Context = 5, Runs = 1, Link = 0xFFFFFFFFu, ContentsTopic = 0;
    uint8_t BlockKind = 2, Style = 0, ContentsKind = 2, Depth = 0;
    bool Trailing = false;
};

// Lays the fields out by hand, as the writer would refuse such content. Numbers go out lowest byte
// first: 5 becomes 05 00 00 00.
std::vector<uint8_t> Seal(const TPayload& p) {
    std::vector<uint8_t> b;
    auto u8 = [&](uint8_t v) { b.push_back(v); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    // The length written may differ from the text that follows: with 5000 the prefix promises 5000
    // bytes, but only the five of "Title" are added.
    auto str = [&](const std::string& s, uint32_t length = 0xFFFFFFFFu) {
        u32(length == 0xFFFFFFFFu ? uint32_t(s.size()) : length);
        b.insert(b.end(), s.begin(), s.end());
    };
    str("Title", p.TitleLength);
    u32(p.Topics);
    str("id"), str("Topic"), u32(p.Context), u32(0);
    u32(1), u8(p.BlockKind), u32(p.Runs), u8(p.Style), u32(p.Link), str("text");
    u32(1), u8(p.ContentsKind), u8(p.Depth), u32(p.ContentsTopic);
    if (p.Trailing) u8(0);
    std::vector<uint8_t> file = {'T', 'W', 'H', 'L', 'P', '\r', '\n', 0x1a, 1, 0, 0, 0};
    // The checksum is taken after the fields were altered, so it matches them and the reader has
    // to find the fault in the content.
    uint32_t size = uint32_t(b.size()), crc = HelpCrc32(b.data(), b.size());
    for (uint32_t v : {size, crc})
        for (int i = 0; i < 4; ++i) file.push_back(uint8_t(v >> (8 * i)));
    file.insert(file.end(), b.begin(), b.end());
    return file;
}

TEST(HelpFile, SoundChecksumButLyingContentIsRefused) {
    // The unaltered payload must be readable; otherwise a slip in Seal could make the cases below
    // pass for the wrong reason.
    ASSERT_NO_THROW(Read(Seal({})));
    struct Case {
        const char* Name;
        TPayload P;
        const char* Message;
    };
    auto with = [](auto change) {
        TPayload p;
        change(p);
        return p;
    };
    const Case cases[] = {
        {"huge topic count", with([](TPayload& p) { p.Topics = 0xFFFFFFFFu; }), "topic count"},
        {"huge text length", with([](TPayload& p) { p.TitleLength = 0xFFFFFFF0u; }), "more than a help file allows"},
        {"text longer than the file", with([](TPayload& p) { p.TitleLength = 5000; }), "ends in the middle"},
        {"huge run count", with([](TPayload& p) { p.Runs = 0x7FFFFFFFu; }), "run count"},
        {"link past the topics", with([](TPayload& p) { p.Link = 1; }), "link"},
        {"unknown block kind", with([](TPayload& p) { p.BlockKind = 7; }), "unknown kind"},
        {"unknown style", with([](TPayload& p) { p.Style = 4; }), "style"},
        {"context out of range", with([](TPayload& p) { p.Context = 0x80000000u; }), "context"},
        {"unknown contents kind", with([](TPayload& p) { p.ContentsKind = 3; }), "unknown kind"},
        {"contents starting deeper", with([](TPayload& p) { p.Depth = 1; }), "tree"},
        {"contents past the topics", with([](TPayload& p) { p.ContentsTopic = 1; }), "not there"},
        {"bytes after the contents", with([](TPayload& p) { p.Trailing = true; }), "before the file does"},
    };
    for (const Case& c : cases) {
        try {
            Read(Seal(c.P));
            ADD_FAILURE() << c.Name << " was accepted";
        } catch (const EHelpFile& e) {
            // All refusals raise the same class, so a piece of the message shows that the intended
            // check caught the fault.
            EXPECT_NE(e.Message.find(c.Message), std::string::npos) << c.Name << ": " << e.Message;
        }
    }
}

TEST(HelpFile, ModelRulesAreCheckedOnWriting) {
    struct Case {
        const char* Name;
        void (*Break)(THelpFile&);
    };
    // Each change breaks one rule of an otherwise sound model. The empty book is placed last, with
    // no line under it, while both topics stay listed.
    const Case cases[] = {
        {"duplicate context", [](THelpFile& f) { f.Topics[1].Context = 1000; }},
        {"duplicate id", [](THelpFile& f) { f.Topics[1].Id = "first"; }},
        {"empty book", [](THelpFile& f) { f.Contents = {{0, false, "", 0}, {0, false, "", 1}, {0, true, "B", -1}}; }},
        {"topic listed twice", [](THelpFile& f) { f.Contents[2].Topic = 0; }},
        {"topic without text", [](THelpFile& f) { f.Topics[1].Body.clear(); }},
    };
    for (const Case& c : cases) {
        THelpFile f = SmallFile();
        c.Break(f);
        EXPECT_THROW(WriteHelpFile(f), EHelpFile) << c.Name;
    }
}
}  // namespace
