// Help file format, version 1. All numbers are little-endian.
//
//   header   8 bytes  magic "TWHLP\r\n\x1a" (the line ending and ^Z catch text-mode copies)
//            u32      version (1)
//            u32      payload size: the file is exactly 20 + this many bytes
//            u32      CRC-32 (the zip polynomial) of the payload
//   payload  str      title
//            u32      topic count, then per topic:
//                       str id, str title, u32 context (0: none),
//                       u32 keyword count, str each,
//                       u32 block count, per block: u8 kind (1 heading, 2 paragraph, 3 bullet),
//                         u32 run count, per run: u8 style (1 bold, 2 italic), u32 link topic
//                         (0xFFFFFFFF: none), str text
//            u32      contents count, per line: u8 kind (1 book, 2 topic), u8 depth,
//                       then str title (book) or u32 topic index (topic)
//   str is a u32 byte count followed by that many bytes of UTF-8.
//
// The reader checks every count against the bytes left before it allocates, then checks the
// model as a whole (unique ids and contexts, links and contents inside the topic list, tree shape).
#include "HelpFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>

namespace {
constexpr char kMagic[8] = {'T', 'W', 'H', 'L', 'P', '\r', '\n', '\x1a'};
constexpr uint32_t kVersion = 1;
// Eight bytes of magic and three u32 fields: 8 + 3 * 4 = 20.
constexpr size_t kHeaderSize = 20;
constexpr uint32_t kNoLink = 0xFFFFFFFFu;
enum : uint8_t { kBookLine = 1, kTopicLine = 2 };

// Each entry is the CRC remainder of one byte value, worked out low bit first. Entry 128 shifts
// down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Never returns, which the callers count on: the code after a failed check runs as if the check
// had held.
[[noreturn]] void Fail(const std::string& why) { throw EHelpFile(why); }

class TWriter {
public:
    std::vector<uint8_t> Bytes;
    void U8(uint8_t v) { Bytes.push_back(v); }
    // Shifting sends the low byte first whatever the byte order of the machine: 0x01020304 goes
    // out as 04 03 02 01.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) Bytes.push_back(uint8_t(v >> (8 * i)));
    }
    // The length limit is the one TReader::Str enforces, so a text that can be written can also be
    // read back.
    void Str(const std::string& s) {
        if (s.size() > kHelpMaxString) Fail("a text is longer than " + std::to_string(kHelpMaxString) + " bytes");
        U32(uint32_t(s.size()));
        Bytes.insert(Bytes.end(), s.begin(), s.end());
    }
};

// A cursor over bytes it does not own; they must outlive it. Each read checks the bytes left
// before it touches P, so a truncated payload ends in an exception and P stays within End.
class TReader {
public:
    TReader(const uint8_t* p, size_t n) : P(p), End(p + n) {}
    size_t Left() const { return size_t(End - P); }
    uint8_t U8() {
        Need(1);
        return *P++;
    }
    uint32_t U32() {
        Need(4);
        // The bytes are widened before the shift; as a plain int, a top byte of 0x80 or more would
        // be shifted into the sign bit.
        uint32_t v = uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
        P += 4;
        return v;
    }
    std::string Str() {
        uint32_t n = U32();
        if (n > kHelpMaxString) Fail("a text claims " + std::to_string(n) + " bytes, more than a help file allows");
        Need(n);
        std::string s(reinterpret_cast<const char*>(P), n);
        P += n;
        return s;
    }
    // A count of items that take at least minSize bytes each must fit in what is left.
    uint32_t Count(const char* what, size_t minSize) {
        uint32_t n = U32();
        // The product is taken in 64 bits: a count of 0x40000000 with four-byte items would wrap
        // to 0 in 32 bits and pass. With 100 bytes left and a minimum of 20, a count of 5 passes
        // and 6 fails.
        if (uint64_t(n) * minSize > Left())
            Fail(std::string("the ") + what + " count " + std::to_string(n) + " is larger than the file holds");
        return n;
    }

private:
    void Need(size_t n) const {
        // Compares lengths instead of forming P + n, which could point past the buffer.
        if (n > Left()) Fail("the file ends in the middle of its contents");
    }
    const uint8_t* P;
    const uint8_t* End;
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }
}  // namespace

// The register starts with all bits set and is inverted at the end, as zip does it; no bytes at
// all give 0.
uint32_t HelpCrc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = kCrcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

int THelpFile::TopicById(const std::string& id) const {
    for (size_t i = 0; i < Topics.size(); ++i)
        if (Topics[i].Id == id) return int(i);
    return -1;
}

int THelpFile::TopicByContext(int context) const {
    // Topics without a context hold 0, so a search for 0 must find nothing rather than the first
    // of them.
    if (context <= 0) return -1;
    for (size_t i = 0; i < Topics.size(); ++i)
        if (Topics[i].Context == context) return int(i);
    return -1;
}

// Run before writing and after reading, so both sides keep to the same rules. It throws at the
// first rule broken and changes nothing. Topics come before contents, and a contents index is
// range-checked before it is used to name a topic.
void CheckHelpFile(const THelpFile& f) {
    if (f.Title.empty()) Fail("it has no title");
    if (f.Topics.empty()) Fail("it has no topics");
    const int n = int(f.Topics.size());
    std::set<std::string> ids;
    std::set<int> contexts;
    for (const THelpTopic& t : f.Topics) {
        if (t.Id.empty()) Fail("a topic has no name");
        if (!ids.insert(t.Id).second) Fail("two topics are named " + Quoted(t.Id));
        if (t.Title.empty()) Fail("topic " + Quoted(t.Id) + " has no title");
        if (t.Context < 0) Fail("topic " + Quoted(t.Id) + " has a negative context");
        // Only nonzero contexts must be unique; any number of topics may have none.
        if (t.Context && !contexts.insert(t.Context).second)
            Fail("two topics have the context " + std::to_string(t.Context));
        for (const std::string& k : t.Keywords)
            if (k.empty()) Fail("topic " + Quoted(t.Id) + " has an empty keyword");
        if (t.Body.empty()) Fail("topic " + Quoted(t.Id) + " has no text");
        for (const THelpBlock& b : t.Body) {
            // The reader casts the kind straight from a byte, so an unknown value gets as far as
            // this test.
            if (b.Kind != THelpBlockKind::Heading && b.Kind != THelpBlockKind::Paragraph &&
                b.Kind != THelpBlockKind::Bullet)
                Fail("topic " + Quoted(t.Id) + " has a block of unknown kind");
            for (const THelpRun& r : b.Runs) {
                if (r.Style & ~(hsBold | hsItalic)) Fail("topic " + Quoted(t.Id) + " has an unknown text style");
                if (r.Link < -1 || r.Link >= n) Fail("topic " + Quoted(t.Id) + " links to a topic that is not there");
            }
        }
    }
    if (f.Contents.empty()) Fail("its contents are empty");
    std::set<int> listed;
    for (size_t i = 0; i < f.Contents.size(); ++i) {
        const THelpContentsItem& c = f.Contents[i];
        // The contents are a tree written in preorder. The first line sits at depth 0; after a
        // book at depth 1 the next line may be at 0 to 2, after a topic at depth 1 only at 0 or 1.
        const int maxDepth = i == 0 ? 0 : f.Contents[i - 1].Depth + (f.Contents[i - 1].Book ? 1 : 0);
        if (c.Depth < 0 || c.Depth > maxDepth || c.Depth >= kHelpMaxDepth) Fail("its contents tree is malformed");
        if (c.Book) {
            if (c.Title.empty()) Fail("a book of the contents has no title");
            // A book's first child directly follows it, so looking at the next line is enough to
            // tell whether the book is empty.
            bool hasChild = i + 1 < f.Contents.size() && f.Contents[i + 1].Depth > c.Depth;
            if (!hasChild) Fail("the book " + Quoted(c.Title) + " of the contents is empty");
        } else {
            if (c.Topic < 0 || c.Topic >= n) Fail("its contents name a topic that is not there");
            if (!listed.insert(c.Topic).second)
                Fail("topic " + Quoted(f.Topics[size_t(c.Topic)].Id) + " stands twice in the contents");
        }
    }
}

// The payload is built first because the header carries its size and checksum. The field order
// here must match ReadHelpFile exactly, as nothing in the format names the fields.
std::vector<uint8_t> WriteHelpFile(const THelpFile& f) {
    CheckHelpFile(f);
    TWriter w;
    w.Str(f.Title);
    w.U32(uint32_t(f.Topics.size()));
    for (const THelpTopic& t : f.Topics) {
        w.Str(t.Id);
        w.Str(t.Title);
        w.U32(uint32_t(t.Context));
        w.U32(uint32_t(t.Keywords.size()));
        for (const std::string& k : t.Keywords) w.Str(k);
        w.U32(uint32_t(t.Body.size()));
        for (const THelpBlock& b : t.Body) {
            w.U8(uint8_t(b.Kind));
            w.U32(uint32_t(b.Runs.size()));
            for (const THelpRun& r : b.Runs) {
                w.U8(r.Style);
                w.U32(r.Link < 0 ? kNoLink : uint32_t(r.Link));
                w.Str(r.Text);
            }
        }
    }
    w.U32(uint32_t(f.Contents.size()));
    for (const THelpContentsItem& c : f.Contents) {
        w.U8(c.Book ? kBookLine : kTopicLine);
        w.U8(uint8_t(c.Depth));
        if (c.Book)
            w.Str(c.Title);
        else
            w.U32(uint32_t(c.Topic));
    }
    // The header counts towards the limit too, which ReadHelpFileBytes applies to the whole file.
    if (w.Bytes.size() > size_t(kHelpMaxFileSize) - kHeaderSize) Fail("it is larger than a help file may be");

    TWriter h;
    h.Bytes.assign(kMagic, kMagic + sizeof kMagic);
    h.U32(kVersion);
    h.U32(uint32_t(w.Bytes.size()));
    h.U32(HelpCrc32(w.Bytes.data(), w.Bytes.size()));
    h.Bytes.insert(h.Bytes.end(), w.Bytes.begin(), w.Bytes.end());
    return h.Bytes;
}

// Checks run from the outside in: magic, header length, version, payload size, checksum, and only
// then the fields. The result owns copies of its texts, so data may go once this returns.
THelpFile ReadHelpFile(const uint8_t* data, size_t size) {
    // Magic is tested before the header length, so a file of 8 to 19 bytes that starts correctly
    // is reported as cut short, not as foreign.
    if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0) Fail("it is not a help file");
    TReader head(data + sizeof kMagic, size - sizeof kMagic);
    if (size < kHeaderSize) Fail("the file ends in its header");
    uint32_t version = head.U32();
    if (version != kVersion) Fail("it has format version " + std::to_string(version) + ", this program reads " +
                                  std::to_string(kVersion));
    uint32_t payloadSize = head.U32();
    uint32_t crc = head.U32();
    // Size is at least 20 here, so the subtraction cannot wrap. A file of 100 bytes must claim
    // exactly 80.
    if (payloadSize > size - kHeaderSize) Fail("the file is shorter than its header says");
    if (payloadSize < size - kHeaderSize) Fail("the file has bytes after its end");
    const uint8_t* payload = data + kHeaderSize;
    if (HelpCrc32(payload, payloadSize) != crc) Fail("its checksum does not match");

    TReader r(payload, payloadSize);
    THelpFile f;
    f.Title = r.Str();
    // The smallest topic takes 20 bytes: two empty strings, the context and two zero counts, four
    // bytes each.
    uint32_t topics = r.Count("topic", 20);
    f.Topics.resize(topics);
    for (THelpTopic& t : f.Topics) {
        t.Id = r.Str();
        t.Title = r.Str();
        uint32_t context = r.U32();
        // Tested while still unsigned, since a larger value does not fit the model's int.
        if (context > uint32_t(std::numeric_limits<int>::max())) Fail("a topic has a context out of range");
        t.Context = int(context);
        t.Keywords.resize(r.Count("keyword", 4));
        for (std::string& k : t.Keywords) k = r.Str();
        // A block takes at least 5 bytes (kind and run count), a run at least 9 (style, link and
        // text length).
        t.Body.resize(r.Count("block", 5));
        for (THelpBlock& b : t.Body) {
            b.Kind = THelpBlockKind(r.U8());
            b.Runs.resize(r.Count("run", 9));
            for (THelpRun& run : b.Runs) {
                run.Style = r.U8();
                uint32_t link = r.U32();
                // The bound is the full topic count, known before the first topic is read, so a
                // link may lead to a later topic.
                if (link != kNoLink && link >= topics) Fail("a link leads to a topic that is not there");
                run.Link = link == kNoLink ? -1 : int(link);
                run.Text = r.Str();
            }
        }
    }
    f.Contents.resize(r.Count("contents", 6));
    for (THelpContentsItem& c : f.Contents) {
        uint8_t kind = r.U8();
        // Must be settled here: the kind decides which field follows, and Book, a bool, could not
        // pass an unknown value on to CheckHelpFile.
        if (kind != kBookLine && kind != kTopicLine) Fail("a line of its contents is of unknown kind");
        c.Book = kind == kBookLine;
        c.Depth = r.U8();
        if (c.Book) {
            c.Title = r.Str();
        } else {
            uint32_t topic = r.U32();
            if (topic >= topics) Fail("its contents name a topic that is not there");
            c.Topic = int(topic);
        }
    }
    if (r.Left()) Fail("its contents end before the file does");
    CheckHelpFile(f);
    return f;
}

// Trouble with the file itself throws EInOutError, a file over the limit EHelpFile. The size is
// checked before the buffer is allocated. An empty file gives an empty vector, which ReadHelpFile
// then refuses.
std::vector<uint8_t> ReadHelpFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EInOutError("Cannot open the help file " + path);
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) throw EInOutError("Cannot read the help file " + path);
    if (size > kHelpMaxFileSize) Fail("it is larger than a help file may be");
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A read that delivers fewer bytes than measured sets the stream's fail state, so a file that
    // shrinks meanwhile throws instead of leaving a tail of zeros.
    if (size && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw EInOutError("Cannot read the help file " + path);
    return bytes;
}
