/*
 * Byte streams, whole-file loading, path helpers and a list of strings with attached objects. The
 * base stream builds its exact transfers, size query and copying on the virtual Read, Write and
 * Seek, so each concrete stream supplies just those three and may return short counts from Read.
 * Failures surface as exceptions carrying one message. The string list keeps text and object
 * pointer together in one item, so reordering never separates them.
 */
#include "SysUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// A short Read counts as failure, but whatever it did deliver is already in the buffer and the
// position has moved. A count of zero passes, since Read then returns 0.
void TStream::ReadBuffer(void* buffer, int64_t count) {
    if (count < 0 || Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count < 0 || Write(buffer, count) != count) throw EInOutError("Stream write error");
}

// Measures by seeking to the end, then puts the position back so callers can ask in the middle of
// reading.
int64_t TStream::Size() {
    int64_t here = Seek(0, soFromCurrent);
    int64_t end = Seek(0, soFromEnd);
    Seek(here, soFromBeginning);
    return end;
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    // Zero means the whole source, which is rewound first; any other count starts at the source's
    // current position.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    char buf[65536];
    int64_t done = 0;
    while (done < count) {
        // Works through a fixed buffer, so 150000 bytes go as 65536, 65536 and 18928. A source
        // that ends early raises from ReadBuffer, with the earlier blocks already written.
        int64_t n = std::min<int64_t>(sizeof buf, count - done);
        source.ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        done += n;
    }
    return done;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    // The position may lie beyond the end after a Seek, so this test must come before the
    // subtraction below, which would otherwise go negative.
    if (count <= 0 || Pos >= int64_t(Data.size())) return 0;
    int64_t n = std::min<int64_t>(count, int64_t(Data.size()) - Pos);
    std::memcpy(buffer, Data.data() + Pos, size_t(n));
    Pos += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    // Grows only when the write passes the end; otherwise it overwrites in place. After a seek
    // past the end the gap is zero-filled: writing 2 bytes at position 10 of 4 leaves 12, with
    // bytes 4 to 9 zero.
    if (Pos + count > int64_t(Data.size())) Data.resize(size_t(Pos + count));
    std::memcpy(Data.data() + Pos, buffer, size_t(count));
    Pos += count;
    return count;
}

// Shared by the two in-memory streams. The result is held at 0 but has no upper limit: with size
// 10, offset -3 from the end gives 7, and offset -5 from position 2 gives 0.
static int64_t SeekIn(int64_t pos, int64_t size, int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? pos : size;
    return std::max<int64_t>(0, base + offset);
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    Pos = SeekIn(Pos, int64_t(Data.size()), offset, origin);
    return Pos;
}

void TMemoryStream::LoadFromFile(const std::string& path) {
    Data = ReadFileBytes(path);
    Pos = 0;
}

void TMemoryStream::SaveToFile(const std::string& path) {
    // fmCreate truncates an existing file. The whole of Data is written whatever the current
    // position, which stays unchanged.
    TFileStream f(path, fmCreate);
    f.WriteBuffer(Data.data(), int64_t(Data.size()));
}

int64_t TBytesStream::Read(void* buffer, int64_t count) {
    if (count <= 0 || Pos >= Length) return 0;
    int64_t n = std::min(count, Length - Pos);
    std::memcpy(buffer, Bytes + Pos, size_t(n));
    Pos += n;
    return n;
}

int64_t TBytesStream::Write(const void*, int64_t) { throw EInOutError("Stream is read-only"); }

int64_t TBytesStream::Seek(int64_t offset, TSeekOrigin origin) {
    Pos = SeekIn(Pos, Length, offset, origin);
    return Pos;
}

TFileStream::TFileStream(const std::string& path, TFileMode mode) {
    struct stat st {};
    // Opening a folder for reading can succeed on Linux and fail only at the first read, so
    // folders are turned away here.
    if (mode == fmOpenRead && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw EInOutError("Cannot open file \"" + path + "\"");
    File = std::fopen(path.c_str(), mode == fmOpenRead ? "rb" : "wb");
    if (!File) {
        if (mode == fmOpenRead) throw EInOutError("Cannot open file \"" + path + "\"");
        throw EInOutError("Cannot create file \"" + path + "\"");
    }
}

TFileStream::~TFileStream() {
    if (File) std::fclose(File);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    // A short count can mean end of file or an error; ReadBuffer treats both alike.
    return int64_t(std::fread(buffer, 1, size_t(count), File));
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    return int64_t(std::fwrite(buffer, 1, size_t(count), File));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int whence = origin == soFromBeginning ? SEEK_SET : origin == soFromCurrent ? SEEK_CUR : SEEK_END;
    if (fseeko(File, offset, whence) != 0) return ftello(File);
    return ftello(File);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    TFileStream f(path, fmOpenRead);
    // Size returns to the start after measuring, so the read below covers the file from its first
    // byte.
    int64_t n = f.Size();
    std::vector<uint8_t> bytes(size_t(std::max<int64_t>(n, 0)));
    f.ReadBuffer(bytes.data(), int64_t(bytes.size()));
    return bytes;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // Folders and other special files give false; symbolic links are followed by stat.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ExtractFilePath(const std::string& path) {
    size_t p = path.find_last_of('/');
    // Without a slash the path is empty; the +1 keeps the slash, so path and name join back into
    // the original.
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ExtractFileName(const std::string& path) {
    size_t p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFileExt(const std::string& path) {
    // Searching the bare name keeps a dot in a folder from counting: "/a.b/c" has no extension.
    std::string name = ExtractFileName(path);
    size_t p = name.find_last_of('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

std::string LowerCase(std::string s) {
    // Works byte by byte. The cast matters because tolower is undefined for negative values other
    // than EOF, which bytes above 127 become where char is signed.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string UpperCase(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string IntToStr(int64_t v) { return std::to_string(v); }

void TStringList::Check(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

int TStringList::Add(const std::string& s, TObject* object) {
    Items.push_back(Item{s, object});
    return Count() - 1;
}

void TStringList::Insert(int index, const std::string& s, TObject* object) {
    // Index equal to Count is allowed here and appends, which is why Check, which rejects it,
    // isn't used.
    if (index < 0 || index > Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    Items.insert(Items.begin() + index, Item{s, object});
}

void TStringList::Delete(int index) {
    Check(index);
    // Drops the pointer but doesn't delete the object; the list doesn't own its objects.
    Items.erase(Items.begin() + index);
}

void TStringList::Exchange(int a, int b) {
    Check(a);
    Check(b);
    std::swap(Items[size_t(a)], Items[size_t(b)]);
}

// Linear and case-sensitive; the first of several equal strings wins, and -1 means none.
int TStringList::IndexOf(const std::string& s) const {
    for (int i = 0; i < Count(); ++i)
        if (Items[size_t(i)].S == s) return i;
    return -1;
}

// The reference points into the list, so it must not be kept across an Add, Insert or Delete.
const std::string& TStringList::Strings(int index) const {
    Check(index);
    return Items[size_t(index)].S;
}

void TStringList::SetString(int index, const std::string& s) {
    Check(index);
    Items[size_t(index)].S = s;
}

TObject* TStringList::Objects(int index) const {
    Check(index);
    return Items[size_t(index)].Object;
}

void TStringList::SetObject(int index, TObject* object) {
    Check(index);
    Items[size_t(index)].Object = object;
}

std::string TStringList::Text() const {
    std::string t;
    for (const Item& i : Items) t += i.S + "\n";
    return t;
}

// Replaces the list, objects included. "one\r\ntwo\nthree" gives three items, and "a\n" gives one,
// because a final newline ends a line rather than starting another. Blank lines inside the text
// are kept as empty strings.
void TStringList::SetText(const std::string& text) {
    Items.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string::npos ? text.size() : nl;
        size_t len = end - start;
        if (len > 0 && text[start + len - 1] == '\r') --len;
        Items.push_back(Item{text.substr(start, len), nullptr});
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}
