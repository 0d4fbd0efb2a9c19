// Exceptions, streams and string lists used throughout the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// Every failure the program reports carries one message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    std::string Message;
};

class EInOutError : public Exception {
public:
    using Exception::Exception;
};

class EReadError : public Exception {
public:
    using Exception::Exception;
};

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

class EStringListError : public Exception {
public:
    using Exception::Exception;
};

class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

enum TSeekOrigin { soFromBeginning, soFromCurrent, soFromEnd };

class TStream : public TObject {
public:
    // Reads up to count bytes; returns how many were read.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    // Reads exactly count bytes or raises EReadError.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    int64_t Position() { return Seek(0, soFromCurrent); }
    void SetPosition(int64_t p) { Seek(p, soFromBeginning); }
    int64_t Size();
    // Bytes from the position to the end.
    int64_t Remaining() { return Size() - Position(); }
    // Copies count bytes from source (all of it from its start when count is 0).
    int64_t CopyFrom(TStream& source, int64_t count);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : Data(std::move(bytes)) {}
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path);
    void Clear() { Data.clear(); Pos = 0; }
    const uint8_t* Memory() const { return Data.data(); }
    std::vector<uint8_t> Data;

private:
    int64_t Pos = 0;
};

// A read-only view of bytes owned elsewhere (resources).
class TBytesStream : public TStream {
public:
    TBytesStream(const uint8_t* data, int64_t size) : Bytes(data), Length(size) {}
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    const uint8_t* Bytes;
    int64_t Length;
    int64_t Pos = 0;
};

enum TFileMode { fmOpenRead, fmCreate };

class TFileStream : public TStream {
public:
    // Raises EInOutError when the file cannot be opened.
    TFileStream(const std::string& path, TFileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    std::FILE* File = nullptr;
};

// Reads a whole file; raises EInOutError when it cannot.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
std::string ExtractFilePath(const std::string& path);  // with the trailing '/'
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path);   // with the dot, as written
std::string LowerCase(std::string s);
std::string UpperCase(std::string s);
std::string IntToStr(int64_t v);

class TStringList : public TObject {
public:
    int Count() const { return int(Items.size()); }
    int Add(const std::string& s, TObject* object = nullptr);
    void Insert(int index, const std::string& s, TObject* object = nullptr);
    void Delete(int index);
    void Exchange(int a, int b);
    void Clear() { Items.clear(); }
    int IndexOf(const std::string& s) const;
    const std::string& Strings(int index) const;
    void SetString(int index, const std::string& s);
    TObject* Objects(int index) const;
    void SetObject(int index, TObject* object);
    // Lines joined with '\n'; assigning splits on "\n" or "\r\n".
    std::string Text() const;
    void SetText(const std::string& text);

private:
    void Check(int index) const;
    struct Item {
        std::string S;
        TObject* Object = nullptr;
    };
    std::vector<Item> Items;
};
