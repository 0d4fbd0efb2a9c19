// The help file: title, contents tree and topics, in our own binary format (see HelpFile.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SysUtils.h"

// A help file that is truncated, damaged or inconsistent.
class EHelpFile : public Exception {
public:
    using Exception::Exception;
};

enum THelpStyle : uint8_t { hsBold = 1, hsItalic = 2 };

// A stretch of text with one style; Link is the index of the topic it leads to, or -1.
struct THelpRun {
    std::string Text;
    uint8_t Style = 0;
    int Link = -1;
    bool operator==(const THelpRun&) const = default;
};

enum class THelpBlockKind : uint8_t { Heading = 1, Paragraph = 2, Bullet = 3 };

struct THelpBlock {
    THelpBlockKind Kind = THelpBlockKind::Paragraph;
    std::vector<THelpRun> Runs;
    bool operator==(const THelpBlock&) const = default;
};

struct THelpTopic {
    std::string Id;  // the name links use
    std::string Title;
    int Context = 0;  // the number a program asks for; 0 for none
    std::vector<std::string> Keywords;
    std::vector<THelpBlock> Body;
    bool operator==(const THelpTopic&) const = default;
};

// One line of the contents tree, in display order; Depth 0 is the outermost level.
struct THelpContentsItem {
    int Depth = 0;
    bool Book = false;
    std::string Title;  // books only: a topic line shows its topic's title
    int Topic = -1;     // topic lines only
    bool operator==(const THelpContentsItem&) const = default;
};

struct THelpFile {
    std::string Title;
    std::vector<THelpTopic> Topics;
    std::vector<THelpContentsItem> Contents;

    int TopicById(const std::string& id) const;  // -1 when none
    int TopicByContext(int context) const;       // -1 when none
    bool operator==(const THelpFile&) const = default;
};

// Limits a help file must keep.
constexpr int64_t kHelpMaxFileSize = 16 << 20;
constexpr uint32_t kHelpMaxString = 1 << 20;
constexpr int kHelpMaxDepth = 8;

// Raises EHelpFile when the model breaks a rule of the format (ids, contexts, links, tree shape).
void CheckHelpFile(const THelpFile& file);

// The checksum of the payload (CRC-32 with the zip polynomial).
uint32_t HelpCrc32(const uint8_t* data, size_t size);

std::vector<uint8_t> WriteHelpFile(const THelpFile& file);
// Raises EHelpFile when the bytes are not a sound help file.
THelpFile ReadHelpFile(const uint8_t* data, size_t size);
// The whole file; raises EInOutError when it cannot be read, EHelpFile when it is too large.
std::vector<uint8_t> ReadHelpFileBytes(const std::string& path);
