// The help source is plain text, one statement a line:
//
//   ; a comment
//   @help Title of the help file
//   @contents
//   + Book title                a book of the contents tree
//     - topic-name              a topic in it; each level inside a book is indented two more blanks
//   @topic topic-name           starts a topic (letters, digits, '-' and '_')
//   @title Title of the topic
//   @context 1000               optional: the number a program asks for
//   @keywords first; second     the index entries of the topic
//   = A heading
//   Lines of text make a paragraph; a blank line ends it.
//   * A bullet; lines indented by two blanks go on with it.
//
// In the text, **bold**, //italic//, [[topic-name]] (a link showing the topic's title) and
// [[topic-name|words]]; a backslash takes the next character as it is, so "\=" starts a
// paragraph with "=". @title, @context and @keywords come before a topic's text.
#include "HelpSource.h"

#include <cctype>
#include <map>

namespace {
// A stretch of text in one style, or one link. The target stays a name while reading, because a
// link may point to a topic defined further down; BuildBlock turns it into an index.
struct TSourceRun {
    std::string Text;
    uint8_t Style = 0;
    std::string Target;  // the topic name of a link, "" for plain text
    // Kept because link targets are checked only after the whole source is read, and the message
    // must still name the line of the link.
    int Line = 0;
};

struct TSourceBlock {
    THelpBlockKind Kind;
    std::vector<TSourceRun> Runs;
};

struct TSourceTopic {
    std::string Id;
    std::string Title;
    // 0 means no @context was given; ParseContext accepts nothing below 1, so the two cannot be
    // confused.
    int Context = 0;
    int Line = 0;  // of its @topic
    int ContextLine = 0;
    std::vector<std::string> Keywords;
    std::vector<TSourceBlock> Body;
};

// An entry of the contents tree with what Build still needs: Target is the topic name of a '-'
// line and stays empty for a book, whose title is already in Item.
struct TContentsLine {
    THelpContentsItem Item;
    std::string Target;
    int Line = 0;
};

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// The cast matters: isalnum is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool ValidName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Works in two steps. Statement reads the lines in order and collects topics and contents with
// names unresolved; Build then resolves the names and checks what needs the whole source. The
// members carry the reading state, so an object serves for one Run.
class TCompiler {
public:
    TCompiler(const std::string& text, const std::string& name) : Name(name) { Split(text); }

    THelpFile Run() {
        for (size_t i = 0; i < Lines.size(); ++i) Statement(int(i) + 1, Lines[i]);
        // The last paragraph may end with the source, without a blank line after it; this call
        // still reports bold or italic left open there.
        EndBlock();
        return Build();
    }

private:
    // Decides what a line without '@' means: refused in Start, a tree entry in Contents, text in
    // the two topic states. TopicHead turns into TopicBody at the first line of text, after which
    // @title, @context and @keywords are refused.
    enum class TState { Start, Contents, TopicHead, TopicBody };

    // Being noreturn, it lets callers go on without a return or break after it, as the Start case
    // in Statement does.
    [[noreturn]] void Fail(int line, const std::string& what) const { throw EHelpSource(Name, line, what); }

    void Split(const std::string& text) {
        size_t start = 0;
        // The test is <= so that the piece after the last newline counts as a line, even when
        // empty. "a\nb" gives two lines, "a\n" gives "a" and "", and an empty text gives one empty
        // line, so Lines is never empty. A '\r' before the newline is dropped.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Lines.push_back(line);
            start = end + 1;
        }
    }

    void Statement(int n, const std::string& raw) {
        // Only a ';' in the first column makes a comment. The line is skipped before the
        // blank-line test, so a comment inside a paragraph does not end it.
        if (!raw.empty() && raw[0] == ';') return;
        std::string line = Trim(raw);
        if (line.empty()) {
            EndBlock();
            return;
        }
        // The raw line is tested, so an indented '@' is not a directive but goes on as contents or
        // text.
        if (raw[0] == '@') return Directive(n, line);
        switch (State) {
            case TState::Start: Fail(n, "text outside a topic (a topic starts with @topic)");
            case TState::Contents: return ContentsLine(n, raw);
            case TState::TopicHead:
            case TState::TopicBody: return BodyLine(n, raw, line);
        }
    }

    void Directive(int n, const std::string& line) {
        // Every directive closes the open block first. This must precede the push to Topics below,
        // since Block points into the body of a topic.
        EndBlock();
        size_t space = line.find(' ');
        std::string word = line.substr(0, space);
        std::string arg = space == std::string::npos ? "" : Trim(line.substr(space + 1));
        if (word == "@help") {
            if (!Title.empty()) Fail(n, "@help is given twice");
            if (arg.empty()) Fail(n, "@help needs the title of the help file");
            Title = arg;
            // Leaves any topic or contents being read, so text right after @help is refused.
            State = TState::Start;
        } else if (word == "@contents") {
            if (ContentsSeen) Fail(n, "@contents is given twice");
            ContentsSeen = true;
            State = TState::Contents;
        } else if (word == "@topic") {
            if (!ValidName(arg)) Fail(n, "a topic name may hold only letters, digits, '-' and '_'");
            if (auto it = TopicLines.find(arg); it != TopicLines.end())
                Fail(n, "topic " + Quoted(arg) + " is already defined at line " + std::to_string(it->second));
            TopicLines[arg] = n;
            Topics.push_back(TSourceTopic{arg, "", 0, n, 0, {}, {}});
            State = TState::TopicHead;
        } else if (word == "@title" || word == "@context" || word == "@keywords") {
            // Past this check the state is TopicHead, which only @topic sets after adding a topic;
            // TopicHead() can therefore use Topics.back().
            if (State != TState::TopicHead)
                Fail(n, State == TState::TopicBody ? word + " must come before the topic's text"
                                                   : word + " belongs in a topic");
            TopicHead(n, word, arg);
        } else {
            Fail(n, "unknown statement " + word);
        }
    }

    void TopicHead(int n, const std::string& word, const std::string& arg) {
        TSourceTopic& t = Topics.back();
        if (word == "@title") {
            if (!t.Title.empty()) Fail(n, "the topic already has a title");
            if (arg.empty()) Fail(n, "@title needs a title");
            t.Title = arg;
        } else if (word == "@context") {
            if (t.Context) Fail(n, "the topic already has a context");
            t.Context = ParseContext(n, arg);
            t.ContextLine = n;
            // The topic itself is already in Topics, hence the address test. Topics without a
            // context hold 0 and cannot match, as the new number is at least 1.
            for (const TSourceTopic& other : Topics)
                if (&other != &t && other.Context == t.Context)
                    Fail(n, "context " + arg + " is already used by topic " + Quoted(other.Id) + " (line " +
                                std::to_string(other.ContextLine) + ")");
        } else {
            size_t start = 0;
            while (start <= arg.size()) {
                size_t end = arg.find(';', start);
                if (end == std::string::npos) end = arg.size();
                std::string k = Trim(arg.substr(start, end - start));
                // An empty piece is a fault only when a ';' follows it. "alpha; beta;" gives two
                // keywords and an ignored empty end, while "alpha;;beta" fails.
                if (k.empty() && end < arg.size()) Fail(n, "a keyword is empty");
                if (!k.empty()) t.Keywords.push_back(k);
                start = end + 1;
            }
        }
    }

    int ParseContext(int n, const std::string& arg) const {
        long long v = 0;
        // Ten characters are enough for 2147483647 and keep stoll far from overflow: 9999999999
        // still converts and is then refused by the range test below.
        bool ok = !arg.empty() && arg.size() <= 10;
        for (char c : arg) ok = ok && c >= '0' && c <= '9';
        if (ok) v = std::stoll(arg);
        if (!ok || v < 1 || v > 2147483647) Fail(n, "a context is a whole number from 1 to 2147483647");
        return int(v);
    }

    void ContentsLine(int n, const std::string& raw) {
        // Statement has already dropped lines of blanks and tabs, so a character other than a
        // blank is always found and indexing with the result is valid.
        size_t indent = raw.find_first_not_of(' ');
        if (raw[indent] == '\t') Fail(n, "indent the contents with blanks, not tabs");
        if (indent % 2) Fail(n, "the contents are indented two blanks a level");
        std::string rest = Trim(raw.substr(indent));
        bool book = rest.rfind("+ ", 0) == 0;
        if (!book && rest.rfind("- ", 0) != 0) Fail(n, "a contents line starts with '+ ' (a book) or '- ' (a topic)");
        TContentsLine c;
        c.Line = n;
        c.Item.Depth = int(indent / 2);
        c.Item.Book = book;
        (book ? c.Item.Title : c.Target) = Trim(rest.substr(2));
        // A line may go one level below a book but no deeper than a topic above it; going back out
        // is free. After "+ Book" at depth 0 the limit is 1, after "- one" at depth 1 it stays 1.
        int maxDepth = Contents.empty() ? 0 : Contents.back().Item.Depth + (Contents.back().Item.Book ? 1 : 0);
        if (c.Item.Depth > maxDepth) Fail(n, "this line is indented deeper than the line above allows");
        // Depth counts from 0, so the deepest level allowed is kHelpMaxDepth - 1.
        if (c.Item.Depth >= kHelpMaxDepth) Fail(n, "the contents nest deeper than " + std::to_string(kHelpMaxDepth));
        Contents.push_back(c);
    }

    void BodyLine(int n, const std::string& raw, const std::string& line) {
        TSourceTopic& t = Topics.back();
        State = TState::TopicBody;
        const bool heading = line[0] == '=';
        // A line that begins with "**" is a paragraph opening in bold, not a bullet.
        const bool bullet = line[0] == '*' && line.rfind("**", 0) != 0;
        const bool starts = heading || bullet;
        // An open paragraph takes any line that starts no heading or bullet; an open bullet takes
        // it only when indented by two blanks. Otherwise the line begins a new block.
        if (Block && !starts &&
            (Block->Kind == THelpBlockKind::Paragraph || raw.rfind("  ", 0) == 0)) {
            // The blank stands for the line break, which would otherwise join the last word of one
            // line to the first of the next.
            Inline(n, " " + line);
            return;
        }
        EndBlock();
        t.Body.push_back(TSourceBlock{heading  ? THelpBlockKind::Heading
                                      : bullet ? THelpBlockKind::Bullet
                                               : THelpBlockKind::Paragraph,
                                      {}});
        // The pointer holds only until Body grows or its topic moves. EndBlock clears it before
        // either happens.
        Block = &t.Body.back();
        Inline(n, Trim(line.substr(starts ? 1 : 0)));
        // A heading is one line long, so the text below it starts a paragraph of its own.
        if (heading) EndBlock();
    }

    // Adds the runs of one line of text to the open block.
    void Inline(int n, const std::string& s) {
        size_t i = 0;
        std::string text;
        // Style applies to a whole run, so the text gathered so far must be stored before a marker
        // changes Style or a link is added.
        auto flush = [&] {
            if (!text.empty()) Block->Runs.push_back(TSourceRun{text, Style, "", n});
            text.clear();
        };
        while (i < s.size()) {
            char c = s[i];
            // Tested before the markers, so the escaped character cannot begin one. In "\[[x]]"
            // the first '[' is taken as text, and the "[x" left after it is no link.
            if (c == '\\') {
                if (i + 1 >= s.size()) Fail(n, "a backslash ends the line");
                text += s[i + 1];
                i += 2;
            } else if (s.compare(i, 2, "**") == 0 || s.compare(i, 2, "//") == 0) {
                flush();
                uint8_t bit = c == '*' ? hsBold : hsItalic;
                // The same marker opens and closes, so it flips the bit. Style is a member and
                // carries over to the next line, which lets bold text span the lines of a
                // paragraph.
                Style ^= bit;
                (bit == hsBold ? BoldLine : ItalicLine) = n;
                i += 2;
            } else if (s.compare(i, 2, "[[") == 0) {
                flush();
                // The inside of a link is cut out whole, so backslashes and style markers within
                // it have no effect.
                size_t close = s.find("]]", i + 2);
                if (close == std::string::npos) Fail(n, "a link [[ is not closed with ]] on its line");
                std::string inside = s.substr(i + 2, close - i - 2);
                size_t bar = inside.find('|');
                std::string target = Trim(inside.substr(0, bar));
                std::string words = bar == std::string::npos ? "" : Trim(inside.substr(bar + 1));
                if (target.empty()) Fail(n, "a link without a topic name");
                Block->Runs.push_back(TSourceRun{words, Style, target, n});
                i = close + 2;
            } else {
                text += c;
                ++i;
            }
        }
        flush();
    }

    // Closes the open block, if there is one. Since it fails on a style left open, each new block
    // starts with Style 0. The fault is reported at the last marker of that kind, not at the end
    // of the block.
    void EndBlock() {
        if (!Block) return;
        if (Style & hsBold) Fail(BoldLine, "bold text (**) is not closed before the end of its paragraph");
        if (Style & hsItalic) Fail(ItalicLine, "italic text (//) is not closed before the end of its paragraph");
        Block = nullptr;
    }

    int TopicIndex(const std::string& id) const {
        for (size_t i = 0; i < Topics.size(); ++i)
            if (Topics[i].Id == id) return int(i);
        return -1;
    }

    // Checks topics first, in source order, then the contents, so a source with several faults
    // reports one in a topic before one in the contents.
    THelpFile Build() {
        if (Title.empty()) Fail(1, "the source has no @help line with the title of the help file");
        if (Topics.empty()) Fail(int(Lines.size()), "the source has no topics");
        if (Contents.empty()) Fail(int(Lines.size()), "the source has no @contents, or they are empty");
        THelpFile f;
        f.Title = Title;
        for (const TSourceTopic& t : Topics) {
            if (t.Title.empty()) Fail(t.Line, "topic " + Quoted(t.Id) + " has no @title");
            if (t.Body.empty()) Fail(t.Line, "topic " + Quoted(t.Id) + " has no text");
            THelpTopic out{t.Id, t.Title, t.Context, t.Keywords, {}};
            for (const TSourceBlock& b : t.Body) out.Body.push_back(BuildBlock(b));
            f.Topics.push_back(std::move(out));
        }
        // Maps a topic's index to the contents line that lists it. It serves both to refuse a
        // second listing and, below, to find topics never listed.
        std::map<int, int> listedAt;
        for (size_t i = 0; i < Contents.size(); ++i) {
            TContentsLine c = Contents[i];
            if (c.Item.Book) {
                // The tree is a flat list ordered by lines, so a book holds something exactly when
                // the next entry is deeper.
                if (i + 1 == Contents.size() || Contents[i + 1].Item.Depth <= c.Item.Depth)
                    Fail(c.Line, "the book " + Quoted(c.Item.Title) + " holds nothing");
            } else {
                c.Item.Topic = TopicIndex(c.Target);
                if (c.Item.Topic < 0) Fail(c.Line, "the contents name an unknown topic " + Quoted(c.Target));
                if (auto it = listedAt.find(c.Item.Topic); it != listedAt.end())
                    Fail(c.Line, "topic " + Quoted(c.Target) + " is already in the contents at line " +
                                     std::to_string(it->second));
                listedAt[c.Item.Topic] = c.Line;
            }
            f.Contents.push_back(c.Item);
        }
        for (size_t i = 0; i < Topics.size(); ++i)
            if (!listedAt.count(int(i))) Fail(Topics[i].Line, "topic " + Quoted(Topics[i].Id) + " is not in the contents");
        CheckHelpFile(f);
        return f;
    }

    // Resolves link names to topic indexes; -1 marks plain text.
    THelpBlock BuildBlock(const TSourceBlock& b) const {
        THelpBlock out{b.Kind, {}};
        for (const TSourceRun& r : b.Runs) {
            THelpRun run{r.Text, r.Style, -1};
            if (!r.Target.empty()) {
                run.Link = TopicIndex(r.Target);
                if (run.Link < 0) Fail(r.Line, "unknown link target " + Quoted(r.Target));
                // A link without words shows the target's title, also for "[[name|]]". If that
                // title is missing, Build still fails when it reaches the topic.
                if (run.Text.empty()) run.Text = Topics[size_t(run.Link)].Title;
            }
            // Each source line ends a run, so a paragraph of two plain lines arrives as two runs
            // and is joined here. Links are never joined: two neighbouring links to one topic stay
            // separate.
            if (!out.Runs.empty() && out.Runs.back().Style == run.Style && out.Runs.back().Link == run.Link &&
                run.Link < 0)
                out.Runs.back().Text += run.Text;
            else
                out.Runs.push_back(run);
        }
        return out;
    }

    std::string Name;
    std::vector<std::string> Lines;
    TState State = TState::Start;
    std::string Title;
    bool ContentsSeen = false;
    std::vector<TContentsLine> Contents;
    std::vector<TSourceTopic> Topics;
    std::map<std::string, int> TopicLines;
    TSourceBlock* Block = nullptr;  // the paragraph, bullet or heading being read
    uint8_t Style = 0;
    // The line of the latest ** and of the latest //, for the message when one is left open.
    int BoldLine = 0, ItalicLine = 0;
};
}  // namespace

THelpFile CompileHelpSource(const std::string& text, const std::string& name) {
    return TCompiler(text, name).Run();
}
