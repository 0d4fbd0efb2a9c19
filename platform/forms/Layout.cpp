/*
 * Turns a text description of a form into live components on a form the caller supplies. Parser
 * reads the nested object blocks into a tree of TLayoutObject with typed values, and
 * TLayoutContext converts those values to what a property needs, failing with source name and
 * line. LoadLayoutText drives the work: it applies the root's properties, builds the children
 * parent first, then runs the steps that had to wait until the components they name exist. Fonts,
 * Loaded, alignment and OnCreate follow in that order. Class factories and extra property setters
 * sit in static registries shared by all loads, so they must be registered before the load that
 * needs them.
 */
#include "Layout.h"

#include <cctype>
#include <cstring>

#include "CommonDialogs.h"
#include "Forms.h"
#include "Menus.h"
#include "Resources.h"
#include "StdCtrls.h"

// ---------------------------------------------------------------------------------------------
// Parser
namespace {

// Recursive descent in one forward pass: P is the next unread character and Line the line it
// stands on. There is no recovery; the first error throws out of the entire parse.
class Parser {
public:
    Parser(const std::string& text, const std::string& source) : T(text), Source(source) {}

    // Reads one object including its closing 'end', and calls itself for nested ones. Properties
    // and children go into separate lists, so the order within each is kept but not how the two
    // were mixed.
    TLayoutObject Object() {
        SkipSpace();
        ExpectWord("object");
        TLayoutObject o;
        // Taken before the name is read, because Word may step over line breaks; errors about this
        // object then point at its keyword.
        o.Line = Line;
        o.Name = Word();
        SkipSpace();
        Expect(':');
        o.ClassName = Word();
        for (;;) {
            SkipSpace();
            // Both keywords are tested before a property name is read, so neither can name a
            // property. AtWord matches whole words, so a property called 'endpoint' is still read
            // as a name.
            if (AtWord("end")) {
                Word();
                return o;
            }
            if (AtWord("object")) {
                o.Children.push_back(Object());
                continue;
            }
            // At the end of the text neither keyword matches. Without this test the loop would go
            // on to Word and report a missing name instead of naming the unclosed object.
            if (P >= T.size()) Fail("missing 'end' of " + o.Name);
            std::string name = Word();
            // A dotted name becomes one flat key: Font.Name is stored as the string 'Font.Name',
            // which is how the setters further down compare it.
            while (P < T.size() && T[P] == '.') {
                ++P;
                name += "." + Word();
            }
            SkipSpace();
            Expect('=');
            // Repeated names are all kept and later applied in text order, so for a plain
            // assignment the last one wins.
            o.Properties.emplace_back(name, Value());
        }
    }

    // The text holds exactly one outer object; after it just blanks and comment lines may follow.
    void End() {
        SkipSpace();
        if (P < T.size()) Fail("text after the last 'end'");
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw ELayoutError(Source + "(" + std::to_string(Line) + "): " + what);
    }

    // The one place that advances Line. The other readers do not step over a line break
    // themselves, which keeps the count right; a new token that could contain one would have to
    // count it as well.
    void SkipSpace() {
        while (P < T.size()) {
            char c = T[P];
            if (c == '\n') {
                ++Line;
                ++P;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++P;
            } else if (c == '#' && LineStartsHere()) {
                while (P < T.size() && T[P] != '\n') ++P;
            } else {
                break;
            }
        }
    }

    // Tells the two uses of '#' apart: with nothing but blanks before it on its line it starts a
    // comment, elsewhere it is a character code. A string continued on a new line therefore can't
    // begin there with #13, as that would be skipped as a comment.
    bool LineStartsHere() const {
        for (size_t i = P; i > 0; --i) {
            char c = T[i - 1];
            if (c == '\n') return true;
            if (!std::isspace(static_cast<unsigned char>(c))) return false;
        }
        return true;
    }

    // The cast is needed because isalnum is undefined for negative values, which bytes above 127
    // have where char is signed.
    static bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    // Looks without moving P or skipping blanks, so callers skip first. compare accepts P equal to
    // the size but throws beyond it; the readers keep P within that bound.
    bool AtWord(const char* w) const {
        size_t n = std::strlen(w);
        if (T.compare(P, n, w) != 0) return false;
        // The character after the match must not continue the word, otherwise 'end' would match
        // the start of 'endpoint'.
        return P + n >= T.size() || !WordChar(T[P + n]);
    }

    // Skips blanks, then takes letters, digits and underscores; a digit may come first. It fails
    // rather than return an empty name, so loops that call it either move forward or throw.
    std::string Word() {
        SkipSpace();
        size_t s = P;
        while (P < T.size() && WordChar(T[P])) ++P;
        if (s == P) Fail("a name was expected");
        return T.substr(s, P - s);
    }

    // Expects the caller to have skipped blanks already, unlike Expect, which does so itself.
    void ExpectWord(const char* w) {
        if (!AtWord(w)) Fail(std::string("'") + w + "' was expected");
        P += std::strlen(w);
    }

    void Expect(char c) {
        SkipSpace();
        if (P >= T.size() || T[P] != c) Fail(std::string("'") + c + "' was expected");
        ++P;
    }

    // Joins quoted runs and character codes into one string for as long as they touch or a '+'
    // stands between them. For example 'it''s'#13'x' gives it's, the byte 13, then x. On return
    // the blanks behind the string are consumed too.
    std::string String() {
        std::string s;
        for (;;) {
            SkipSpace();
            if (P < T.size() && T[P] == '\'') {
                ++P;
                for (;;) {
                    // A quoted run has to close on its own line; this also keeps line breaks out
                    // of the inner loop, which does not count them.
                    if (P >= T.size() || T[P] == '\n') Fail("unterminated string");
                    if (T[P] == '\'') {
                        // Two quotes in a row stand for one quote character inside the run, so the
                        // closing quote is one not followed by another.
                        if (P + 1 < T.size() && T[P + 1] == '\'') {
                            s += '\'';
                            P += 2;
                            continue;
                        }
                        ++P;
                        break;
                    }
                    s += T[P++];
                }
            } else if (P < T.size() && T[P] == '#') {
                ++P;  // #13 and the like: a character by its code
                size_t st = P;
                while (P < T.size() && std::isdigit(static_cast<unsigned char>(T[P]))) ++P;
                if (st == P) Fail("a character code was expected");
                s += char(std::stoi(T.substr(st, P - st)));
            } else {
                Fail("a string was expected");
            }
            // 'a'#13'b' is one string; separate strings in a list stand apart.
            if (P < T.size() && (T[P] == '\'' || T[P] == '#')) continue;
            // Blanks are skipped after the touching test, not before. Done the other way round,
            // the list ('a' 'b') would collapse into one item.
            SkipSpace();
            // A plus sign may be followed by a line break, which lets a long text run over several
            // lines.
            if (P < T.size() && T[P] == '+') {
                ++P;
                continue;
            }
            return s;
        }
    }

    // The first character alone decides the kind. Whether that kind suits the property is checked
    // later, by the TLayoutContext conversions.
    TLayoutValue Value() {
        SkipSpace();
        TLayoutValue v;
        // Kept after the blanks are skipped, so an error found while the value is being applied,
        // long after parsing, still names the value's own line.
        v.Line = Line;
        if (P >= T.size()) Fail("a value was expected");
        char c = T[P];
        if (c == '\'' || c == '#') {
            v.Kind = TLayoutValue::Str;
            v.Text = String();
        } else if (c == '-' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
            v.Kind = TLayoutValue::Int;
            bool neg = c == '-';
            // The sign is taken before the '$', so -$10 is read as minus, then base 16, and gives
            // -16.
            if (neg) ++P;
            int base = 10;
            if (P < T.size() && T[P] == '$') {
                base = 16;
                ++P;
            }
            size_t s = P;
            while (P < T.size() && std::isxdigit(static_cast<unsigned char>(T[P]))) ++P;
            if (s == P) Fail("a number was expected");
            v.IntValue = std::stoll(T.substr(s, P - s), nullptr, base);
            if (neg) v.IntValue = -v.IntValue;
        } else if (c == '[') {
            v.Kind = TLayoutValue::Set;
            ++P;
            SkipSpace();
            // Commas between the names are optional, and [] gives an empty set. If the text ends
            // first, the loop stops and Expect reports the missing bracket.
            while (P < T.size() && T[P] != ']') {
                v.Items.push_back(Word());
                SkipSpace();
                if (P < T.size() && T[P] == ',') ++P;
                SkipSpace();
            }
            Expect(']');
        } else if (c == '(') {
            v.Kind = TLayoutValue::List;
            ++P;
            SkipSpace();
            // Items are separated by blanks alone, and () gives an empty list. A '+' inside the
            // list joins two pieces into one item.
            while (P < T.size() && T[P] != ')') {
                v.Items.push_back(String());
                SkipSpace();
            }
            Expect(')');
        } else {
            // True, clRed, a component's name and a handler's name all look alike here; the
            // property that receives the word decides how to read it.
            v.Kind = TLayoutValue::Ident;
            v.Text = Word();
        }
        return v;
    }

    // A reference, not a copy: the text passed to the constructor must outlive the parser.
    // ParseLayout meets this by using the parser up before it returns.
    const std::string& T;
    std::string Source;
    size_t P = 0;
    int Line = 1;
};

}  // namespace

// Throws ELayoutError on the first syntax error. The tree it returns holds copies of the names and
// strings, so the text may go away afterwards.
TLayoutObject ParseLayout(const std::string& text, const std::string& sourceName) {
    Parser p(text, sourceName);
    TLayoutObject o = p.Object();
    p.End();
    return o;
}

// ---------------------------------------------------------------------------------------------
// Values

void TLayoutContext::Fail(const TLayoutValue& v, const std::string& what) const {
    // Uses the line stored in the value, because the parser and its running line count are gone by
    // the time values are converted.
    throw ELayoutError(Source + "(" + std::to_string(v.Line) + "): " + what);
}

int TLayoutContext::Int(const TLayoutValue& v) const {
    if (v.Kind != TLayoutValue::Int) Fail(v, "a number was expected");
    return int(v.IntValue);
}

// Matches the exact spelling, so 'true' in lower case is an error.
bool TLayoutContext::Bool(const TLayoutValue& v) const {
    const std::string& s = Ident(v);
    if (s == "True") return true;
    if (s == "False") return false;
    Fail(v, "True or False was expected");
}

const std::string& TLayoutContext::Str(const TLayoutValue& v) const {
    if (v.Kind != TLayoutValue::Str) Fail(v, "a string was expected");
    return v.Text;
}

// The reference points into v and is good for as long as v is. It serves every kind of bare word:
// Bool, Enum, Find and the cursor and colour lookups all go through it.
const std::string& TLayoutContext::Ident(const TLayoutValue& v) const {
    if (v.Kind != TLayoutValue::Ident) Fail(v, "a name was expected");
    return v.Text;
}

// Returns the position of the word in names, which callers cast straight to an enum type. Their
// list must therefore follow the enum's values from 0 without gaps: with alNone, alTop, alBottom
// the word alBottom gives 2.
int TLayoutContext::Enum(const TLayoutValue& v, std::initializer_list<const char*> names) const {
    const std::string& s = Ident(v);
    int i = 0;
    for (const char* n : names) {
        if (s == n) return i;
        ++i;
    }
    Fail(v, "unknown value " + s);
}

// The name at position i sets bit i, so the order of names is part of the meaning. With fsBold,
// fsItalic, fsUnderline, fsStrikeOut the set [fsBold, fsUnderline] gives 1 + 4 = 5. A repeated
// member changes nothing, and an empty set gives 0.
int TLayoutContext::SetOf(const TLayoutValue& v, std::initializer_list<const char*> names) const {
    if (v.Kind != TLayoutValue::Set) Fail(v, "a set was expected");
    int bits = 0;
    for (const std::string& item : v.Items) {
        int i = 0;
        bool found = false;
        for (const char* n : names) {
            if (item == n) {
                bits |= 1 << i;
                found = true;
            }
            ++i;
        }
        if (!found) Fail(v, "unknown set member " + item);
    }
    return bits;
}

// The value is a string naming a resource. A missing resource is rethrown as a layout error, so
// the message carries the line that asked for it. The caller owns the result.
std::unique_ptr<TBitmap> TLayoutContext::Bitmap(const TLayoutValue& v) const {
    auto b = std::make_unique<TBitmap>();
    try {
        b->LoadFromResourceName(Str(v));
    } catch (const EResNotFound& e) {
        Fail(v, e.Message);
    }
    return b;
}

// Declared here because this member and the setters below use it, while its definition with the
// colour table stands after them.
TColor ColorValue(const TLayoutValue& v, const TLayoutContext& ctx);
TColor TLayoutContext::Color(const TLayoutValue& v) const { return ColorValue(v, *this); }

// Gives a component or throws, never null. It sees just what exists at the moment of the call, so
// properties that refer to another component call it from a step queued with Later.
TComponent* TLayoutContext::Find(const TLayoutValue& v) const {
    TComponent* c = Root->FindComponent(Ident(v));
    if (!c) Fail(v, "no component named " + v.Text);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Classes and properties
TColor ColorValue(const TLayoutValue& v, const TLayoutContext& ctx);

namespace {

// A static inside a function is built on first use, so other files can register classes from their
// own static initialisers whatever order those run in.
std::map<std::string, TClassFactory>& Classes() {
    static std::map<std::string, TClassFactory> classes;
    return classes;
}

// The order of this list is the order in which Apply asks the setters, and the first to return
// true ends the search.
std::vector<TPropertySetter>& Setters() {
    static std::vector<TPropertySetter> setters;
    return setters;
}

// Makes a factory for T, which needs a constructor taking the owner. The object comes back as a
// raw pointer and is handed its owner at construction.
template <class T>
TClassFactory Make() {
    return [](TComponent* owner) -> TComponent* { return new T(owner); };
}

// Called on every load, but fills the table once: the presence of TPanel stands for the entire
// list. A factory registered earlier under one of the other names is replaced here, while one
// registered after the first load stays.
void RegisterStandardClasses() {
    auto& c = Classes();
    if (c.count("TPanel")) return;
    c["TPanel"] = Make<TPanel>();
    c["TLabel"] = Make<TLabel>();
    c["TShape"] = Make<TShape>();
    c["TBevel"] = Make<TBevel>();
    c["TImage"] = Make<TImage>();
    c["TPaintBox"] = Make<TPaintBox>();
    c["TSpeedButton"] = Make<TSpeedButton>();
    // Two class names share one implementation, so both accept the same properties.
    c["TRxSpeedButton"] = Make<TSpeedButton>();
    c["TScrollBar"] = Make<TScrollBar>();
    c["TTrackBar"] = Make<TTrackBar>();
    c["TStatusBar"] = Make<TStatusBar>();
    c["TScrollBox"] = Make<TScrollBox>();
    c["TSplitter"] = Make<TSplitter>();
    c["TPageControl"] = Make<TPageControl>();
    c["TTabSheet"] = Make<TTabSheet>();
    c["TTabControl"] = Make<TTabControl>();
    c["TCheckListBox"] = Make<TCheckListBox>();
    c["TMemo"] = Make<TMemo>();
    c["TProgressBar"] = Make<TProgressBar>();
    c["TMainMenu"] = Make<TMainMenu>();
    c["TPopupMenu"] = Make<TPopupMenu>();
    c["TMenuItem"] = Make<TMenuItem>();
    c["TActionList"] = Make<TActionList>();
    c["TAction"] = Make<TAction>();
    c["TFindDialog"] = Make<TFindDialog>();
    c["TPrintDialog"] = Make<TPrintDialog>();
    c["TOpenDialog"] = Make<TOpenDialog>();
}

// Accepts names from this table and no numbers, since Ident rejects any other kind of value.
TCursor CursorValue(const TLayoutValue& v, TLayoutContext& ctx) {
    static const std::pair<const char*, TCursor> named[] = {
        {"crDefault", crDefault}, {"crArrow", crArrow}, {"crCross", crCross}, {"crIBeam", crIBeam},
        {"crHSplit", crHSplit}, {"crVSplit", crVSplit}, {"crHandPoint", crHandPoint}, {"crHourGlass", crHourGlass},
        {"crSizeWE", crSizeWE}, {"crSizeNS", crSizeNS}, {"crAppStart", crAppStart}, {"crNo", crNo},
    };
    const std::string& s = ctx.Ident(v);
    for (auto& [n, c] : named)
        if (s == n) return c;
    ctx.Fail(v, "unknown cursor " + s);
}

// Returns false for names it does not know, so ControlProperty can go on trying. Size is in points
// while Height is in pixels and stored negative: at 96 pixels per inch Size 9 becomes -(9 * 96 /
// 72) = -12. Charset is accepted without effect on the font's values.
bool FontProperty(TControl* c, const std::string& name, const TLayoutValue& v, TLayoutContext& ctx) {
    if (name.rfind("Font.", 0) != 0) return false;
    std::string p = name.substr(5);
    if (p == "Name") c->Font.Name = ctx.Str(v);
    else if (p == "Height") c->Font.Height = ctx.Int(v);
    else if (p == "Size") c->Font.Height = -MulDiv(ctx.Int(v), ScreenPixelsPerInch(), 72);
    else if (p == "Color") c->Font.Color = ColorValue(v, ctx);
    else if (p == "Style") c->Font.Style = ctx.SetOf(v, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    else if (p == "Charset") {}
    else return false;
    // Giving any font value detaches the control from its parent's font. FontChanged is not called
    // here, because more font values may follow; LoadLayoutText calls it once at the end.
    c->ParentFont = false;
    return true;
}

// The general fallback, asked last by Apply: it knows what controls have in common. False means
// that the component is no control or the name is unknown.
bool ControlProperty(TComponent* comp, const std::string& name, const TLayoutValue& v, TLayoutContext& ctx) {
    auto* c = dynamic_cast<TControl*>(comp);
    if (!c) return false;
    // PopupMenu and Action name components that may appear further down in the text, so they wait
    // in Later. Those lambdas copy v but hold ctx by reference, which works because LoadLayoutText
    // runs them while its ctx is still alive.
    if (name == "Left") c->SetLeft(ctx.Int(v));
    else if (name == "Top") c->SetTop(ctx.Int(v));
    else if (name == "Width") c->SetWidth(ctx.Int(v));
    else if (name == "Height") c->SetHeight(ctx.Int(v));
    else if (name == "Align") c->SetAlign(TAlign(ctx.Enum(v, {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"})));
    else if (name == "Visible") c->SetVisible(ctx.Bool(v));
    else if (name == "Enabled") c->SetEnabled(ctx.Bool(v));
    else if (name == "Hint") c->Hint = ctx.Str(v);
    else if (name == "ShowHint") {
        // An explicit ShowHint also ends following the parent; a ParentShowHint further down in
        // the text can turn that back on.
        c->FShowHint = ctx.Bool(v);
        c->ParentShowHint = false;
    } else if (name == "ParentShowHint") c->ParentShowHint = ctx.Bool(v);
    else if (name == "HelpContext") c->HelpContext = ctx.Int(v);
    else if (name == "Caption") c->SetCaption(ctx.Str(v));
    else if (name == "Color") c->SetColor(ColorValue(v, ctx));
    else if (name == "ParentColor") c->ParentColor = ctx.Bool(v);
    else if (name == "ParentFont") c->ParentFont = ctx.Bool(v);
    else if (FontProperty(c, name, v, ctx)) {}
    else if (name == "Cursor") c->SetCursor(CursorValue(v, ctx));
    else if (name == "PopupMenu") ctx.Later([c, v, &ctx] { c->PopupMenu = dynamic_cast<TPopupMenu*>(ctx.Find(v)); });
    else if (name == "Action") ctx.Later([c, v, &ctx] { c->SetAction(dynamic_cast<TAction*>(ctx.Find(v))); });
    else if (name == "OnClick") ctx.Event(c, name, v, c->OnClick);
    else if (name == "OnDblClick") ctx.Event(c, name, v, c->OnDblClick);
    else if (name == "OnMouseDown") ctx.Event(c, name, v, c->OnMouseDown);
    else if (name == "OnMouseUp") ctx.Event(c, name, v, c->OnMouseUp);
    else if (name == "OnMouseMove") ctx.Event(c, name, v, c->OnMouseMove);
    else if (auto* w = dynamic_cast<TWinControl*>(c)) {
        // These names need a windowed control. On any other control the same name ends in false,
        // and Apply reports an unknown property.
        if (name == "TabOrder") w->TabOrder = ctx.Int(v);
        else if (name == "TabStop") w->TabStop = ctx.Bool(v);
        else if (name == "OnEnter") ctx.Event(c, name, v, w->OnEnter);
        else if (name == "OnExit") ctx.Event(c, name, v, w->OnExit);
        else if (name == "OnKeyDown") ctx.Event(c, name, v, w->OnKeyDown);
        else if (name == "OnKeyPress") ctx.Event(c, name, v, w->OnKeyPress);
        else if (name == "OnResize") ctx.Event(c, name, v, w->OnResize);
        else return false;
    } else return false;
    return true;
}

// Handles what a form has beyond other controls; false lets common names such as Caption or Left
// pass on to ControlProperty.
bool FormProperty(TComponent* comp, const std::string& name, const TLayoutValue& v, TLayoutContext& ctx) {
    auto* f = dynamic_cast<TForm*>(comp);
    if (!f) return false;
    // For ClientWidth and ClientHeight the number is read at once, in the lambda's capture, so a
    // wrong value fails here, while the size is set in the last round. Menu is set in the round
    // before, through Later, as it needs the menu component to exist.
    if (name == "BorderStyle")
        f->SetBorderStyle(TFormBorderStyle(ctx.Enum(v, {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"})));
    else if (name == "BorderIcons") f->BorderIcons = ctx.SetOf(v, {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    else if (name == "Position")
        f->Position = TPosition(ctx.Enum(v, {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                                             "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}));
    else if (name == "FormStyle") f->SetFormStyle(TFormStyle(ctx.Enum(v, {"fsNormal", "fsStayOnTop"})));
    else if (name == "KeyPreview") f->KeyPreview = ctx.Bool(v);
    else if (name == "Scaled") f->Scaled = ctx.Bool(v);
    // The client size counts once the menu bar is in.
    else if (name == "ClientWidth") ctx.Finally([f, w = ctx.Int(v)] { f->SetClientWidth(w); });
    else if (name == "ClientHeight") ctx.Finally([f, h = ctx.Int(v)] { f->SetClientHeight(h); });
    else if (name == "Menu") ctx.Later([f, v, &ctx] { f->SetMenu(dynamic_cast<TMainMenu*>(ctx.Find(v))); });
    else if (name == "ActiveControl") ctx.Later([f, v, &ctx] { f->SetActiveControl(dynamic_cast<TWinControl*>(ctx.Find(v))); });
    else if (name == "OnCreate") ctx.Event(f, name, v, f->OnCreate);
    else if (name == "OnShow") ctx.Event(f, name, v, f->OnShow);
    else if (name == "OnHide") ctx.Event(f, name, v, f->OnHide);
    else if (name == "OnActivate") ctx.Event(f, name, v, f->OnActivate);
    else if (name == "OnDeactivate") ctx.Event(f, name, v, f->OnDeactivate);
    else if (name == "OnDestroy") ctx.Event(f, name, v, f->OnDestroy);
    else if (name == "OnCloseQuery") ctx.Event(f, name, v, f->OnCloseQuery);
    else if (name == "OnClose") ctx.Event(f, name, v, f->OnClose);
    else return false;
    return true;
}

TBevelCut CutValue(const TLayoutValue& v, TLayoutContext& ctx) {
    return TBevelCut(ctx.Enum(v, {"bvNone", "bvLowered", "bvRaised", "bvSpace"}));
}

// Each block answers for one class and what derives from it. A name the block does not know
// returns false at once, so later blocks are not tried and Apply moves on to ControlProperty; the
// blocks need not repeat common names like Width.
bool ControlKindProperty(TComponent* comp, const std::string& name, const TLayoutValue& v, TLayoutContext& ctx) {
    // Stands before the class blocks because those return as soon as the class matches: a custom
    // control with a block of its own would otherwise not get here with Transparent.
    if (auto* c = dynamic_cast<TCustomControl*>(comp); c && name == "Transparent") {
        c->SetTransparent(ctx.Bool(v));
        return true;
    }
    if (auto* l = dynamic_cast<TLabel*>(comp)) {
        if (name == "AutoSize") l->AutoSize = ctx.Bool(v);
        else if (name == "Alignment") l->Alignment = TAlignment(ctx.Enum(v, {"taLeftJustify", "taRightJustify", "taCenter"}));
        else if (name == "WordWrap") l->WordWrap = ctx.Bool(v);
        else return false;
        return true;
    }
    if (auto* p = dynamic_cast<TPanel*>(comp)) {
        if (name == "BevelOuter") p->BevelOuter = CutValue(v, ctx);
        else if (name == "BevelInner") p->BevelInner = CutValue(v, ctx);
        else if (name == "BevelWidth") p->BevelWidth = ctx.Int(v);
        else if (name == "BorderStyle") p->BorderStyle = TBorderStyle(ctx.Enum(v, {"bsNone", "bsSingle"}));
        else if (name == "Alignment") p->Alignment = TAlignment(ctx.Enum(v, {"taLeftJustify", "taRightJustify", "taCenter"}));
        else return false;
        return true;
    }
    if (auto* s = dynamic_cast<TShape*>(comp)) {
        if (name == "Shape") s->Shape = TShapeType(ctx.Enum(v, {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"}));
        else if (name == "Pen.Color") s->Pen.Color = ColorValue(v, ctx);
        else if (name == "Pen.Width") s->Pen.Width = ctx.Int(v);
        else if (name == "Pen.Style") s->Pen.Style = TPenStyle(ctx.Enum(v, {"psSolid", "psClear"}));
        else if (name == "Brush.Color") s->Brush.SetColor(ColorValue(v, ctx));
        else if (name == "Brush.Style") s->Brush.Style = TBrushStyle(ctx.Enum(v, {"bsSolid", "bsClear"}));
        else return false;
        return true;
    }
    if (auto* b = dynamic_cast<TBevel*>(comp)) {
        if (name == "Shape")
            b->Shape = TBevelShape(ctx.Enum(v, {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}));
        else if (name == "Style") b->Style = TBevelStyle(ctx.Enum(v, {"bsLowered", "bsRaised"}));
        else return false;
        return true;
    }
    if (auto* i = dynamic_cast<TImage*>(comp)) {
        if (name == "AutoSize") i->AutoSize = ctx.Bool(v);
        else if (name == "Center") i->Center = ctx.Bool(v);
        else if (name == "Stretch") i->Stretch = ctx.Bool(v);
        else if (name == "Picture") {
            // The picture is given the unique_ptr itself, so ownership goes with it.
            // PictureChanged has to follow, since the graphic is set on the picture and not
            // through the control.
            i->Picture()->SetGraphic(ctx.Bitmap(v));
            i->PictureChanged();
        } else return false;
        return true;
    }
    if (auto* p = dynamic_cast<TPaintBox*>(comp)) {
        if (name == "OnPaint") ctx.Event(p, name, v, p->OnPaint);
        else return false;
        return true;
    }
    if (auto* b = dynamic_cast<TSpeedButton*>(comp)) {
        if (name == "Glyph") {
            // The bitmap is a temporary that dies at the end of this statement, so SetGlyph must
            // not hold on to the pointer it gets.
            b->SetGlyph(ctx.Bitmap(v).get());
        } else if (name == "NumGlyphs") b->NumGlyphs = ctx.Int(v);
        else if (name == "Layout") b->Layout = TButtonLayout(ctx.Enum(v, {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}));
        else if (name == "Spacing") b->Spacing = ctx.Int(v);
        else if (name == "Margin") b->Margin = ctx.Int(v);
        else if (name == "Flat") b->Flat = ctx.Bool(v);
        else if (name == "Down") b->Down = ctx.Bool(v);
        else if (name == "GroupIndex") b->GroupIndex = ctx.Int(v);
        else if (name == "AllowAllUp") b->AllowAllUp = ctx.Bool(v);
        else if (name == "DropdownMenu") ctx.Later([b, v, &ctx] { b->DropdownMenu = dynamic_cast<TPopupMenu*>(ctx.Find(v)); });
        else return false;
        return true;
    }
    if (auto* s = dynamic_cast<TScrollBar*>(comp)) {
        if (name == "Kind") s->SetKind(TScrollBarKind(ctx.Enum(v, {"sbHorizontal", "sbVertical"})));
        else if (name == "Min") s->SetMin(ctx.Int(v));
        else if (name == "Max") s->SetMax(ctx.Int(v));
        else if (name == "Position") s->SetPosition(ctx.Int(v));
        else if (name == "SmallChange") s->SetSmallChange(ctx.Int(v));
        else if (name == "LargeChange") s->SetLargeChange(ctx.Int(v));
        else if (name == "OnChange") ctx.Event(s, name, v, s->OnChange);
        else return false;
        return true;
    }
    if (auto* t = dynamic_cast<TTrackBar*>(comp)) {
        if (name == "Min") t->SetMin(ctx.Int(v));
        else if (name == "Max") t->SetMax(ctx.Int(v));
        else if (name == "Position") t->SetPosition(ctx.Int(v));
        else if (name == "Frequency") t->SetFrequency(ctx.Int(v));
        else if (name == "TickMarks") t->TickMarks = TTickMark(ctx.Enum(v, {"tmBottomRight", "tmTopLeft", "tmBoth"}));
        else if (name == "TickStyle") t->TickStyle = TTickStyle(ctx.Enum(v, {"tsNone", "tsAuto", "tsManual"}));
        else if (name == "OnChange") ctx.Event(t, name, v, t->OnChange);
        else return false;
        return true;
    }
    if (auto* s = dynamic_cast<TStatusBar*>(comp)) {
        if (name == "SimplePanel") s->SimplePanel = ctx.Bool(v);
        else if (name == "SimpleText") s->SetSimpleText(ctx.Str(v));
        else return false;
        return true;
    }
    if (auto* s = dynamic_cast<TScrollBox*>(comp)) {
        if (name == "HorzScrollBar.Visible") s->HorzScrollBarVisible = ctx.Bool(v);
        else if (name == "VertScrollBar.Visible") s->VertScrollBarVisible = ctx.Bool(v);
        else if (name == "BorderStyle") s->BorderStyle = TBorderStyle(ctx.Enum(v, {"bsNone", "bsSingle"}));
        else return false;
        return true;
    }
    if (auto* s = dynamic_cast<TSplitter*>(comp)) {
        if (name == "MinSize") s->MinSize = ctx.Int(v);
        else return false;
        return true;
    }
    if (auto* t = dynamic_cast<TTabSheet*>(comp)) {
        // PageIndex is accepted without effect, so layouts that contain it still load.
        if (name == "TabVisible") t->TabVisible = ctx.Bool(v);
        else if (name == "PageIndex") {}
        else return false;
        return true;
    }
    if (auto* p = dynamic_cast<TPageControl*>(comp)) {
        // The page named here is a child of this control, and Build creates children after
        // applying the parent's properties, so the lookup has to wait.
        if (name == "ActivePage") ctx.Later([p, v, &ctx] { p->SetActivePage(dynamic_cast<TTabSheet*>(ctx.Find(v))); });
        else if (name == "MultiLine") p->MultiLine = ctx.Bool(v);
        else if (name == "OnChange") ctx.Event(p, name, v, p->OnChange);
        else return false;
        return true;
    }
    if (auto* t = dynamic_cast<TTabControl*>(comp)) {
        if (name == "Tabs.Strings") {
            // No conversion helper exists for lists, so the kind is checked by hand before Items
            // is used.
            if (v.Kind != TLayoutValue::List) ctx.Fail(v, "a list of strings was expected");
            t->Tabs = v.Items;
            // Tabs is a plain field, so the control has to be told separately that its contents
            // were replaced.
            t->TabsChanged();
        } else if (name == "TabIndex") t->SetTabIndex(ctx.Int(v));
        else if (name == "OnChange") ctx.Event(t, name, v, t->OnChange);
        else if (name == "OnChanging") ctx.Event(t, name, v, t->OnChanging);
        else return false;
        return true;
    }
    if (auto* l = dynamic_cast<TCheckListBox*>(comp)) {
        if (name == "OnClickCheck") ctx.Event(l, name, v, l->OnClickCheck);
        else if (name == "ItemHeight") l->ItemHeight = ctx.Int(v);
        else if (name == "IntegralHeight") l->IntegralHeight = ctx.Bool(v);
        else return false;
        return true;
    }
    if (auto* m = dynamic_cast<TMemo*>(comp)) {
        if (name == "ReadOnly") m->ReadOnly = ctx.Bool(v);
        else if (name == "WordWrap") m->WordWrap = ctx.Bool(v);
        else if (name == "ScrollBars") m->ScrollBars = TScrollStyle(ctx.Enum(v, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}));
        else if (name == "Lines.Strings") {
            std::string text;
            // The line break goes between the lines, not after the last: ('one' 'two') becomes
            // one, a break, two.
            for (const std::string& s : v.Items) text += (text.empty() ? "" : "\n") + s;
            m->SetText(text);
        } else return false;
        return true;
    }
    if (auto* p = dynamic_cast<TProgressBar*>(comp)) {
        if (name == "Min") p->SetMin(ctx.Int(v));
        else if (name == "Max") p->SetMax(ctx.Int(v));
        else if (name == "Position") p->SetPosition(ctx.Int(v));
        else return false;
        return true;
    }
    return false;
}

// Covers menu items, popup menus and actions. As in ControlKindProperty, a matching class with an
// unknown name returns false straight away.
bool MenuProperty(TComponent* comp, const std::string& name, const TLayoutValue& v, TLayoutContext& ctx) {
    if (auto* m = dynamic_cast<TMenuItem*>(comp)) {
        if (name == "Caption") m->SetCaption(ctx.Str(v));
        else if (name == "ShortCut") {
            TShortCut s = TextToShortCut(ctx.Str(v));
            // Zero means that the text gave no shortcut; stopping the load here keeps a misspelt
            // key from silently leaving the item without one.
            if (!s) ctx.Fail(v, "unknown shortcut " + v.Text);
            m->SetShortCut(s);
        } else if (name == "Enabled") m->SetEnabled(ctx.Bool(v));
        else if (name == "Checked") m->SetChecked(ctx.Bool(v));
        else if (name == "Visible") m->SetVisible(ctx.Bool(v));
        else if (name == "RadioItem") m->RadioItem = ctx.Bool(v);
        else if (name == "Bitmap") {
            // As with a button's glyph, the bitmap is destroyed when this statement ends, so the
            // item can't keep the pointer.
            m->SetBitmap(ctx.Bitmap(v).get());
        } else if (name == "Hint") m->Hint = ctx.Str(v);
        else if (name == "HelpContext") m->HelpContext = ctx.Int(v);
        else if (name == "Action") ctx.Later([m, v, &ctx] { m->SetAction(dynamic_cast<TAction*>(ctx.Find(v))); });
        else if (name == "OnClick") ctx.Event(m, name, v, m->OnClick);
        else return false;
        return true;
    }
    if (auto* p = dynamic_cast<TPopupMenu*>(comp)) {
        if (name == "AutoPopup") p->AutoPopup = ctx.Bool(v);
        else if (name == "OnPopup") ctx.Event(p, name, v, p->OnPopup);
        else return false;
        return true;
    }
    if (auto* a = dynamic_cast<TAction*>(comp)) {
        if (name == "Caption") a->Caption = ctx.Str(v);
        else if (name == "Enabled") a->SetEnabled(ctx.Bool(v));
        else if (name == "Checked") a->Checked = ctx.Bool(v);
        else if (name == "OnExecute") ctx.Event(a, name, v, a->OnExecute);
        else return false;
        return true;
    }
    return false;
}

// Options are bit sets whose bits follow the order of the names given here. For the find dialog
// [frDown, frHideUpDown] gives 1 + 16 = 17, so inserting a name in the middle would shift the
// meaning of those after it.
bool DialogProperty(TComponent* comp, const std::string& name, const TLayoutValue& v, TLayoutContext& ctx) {
    if (auto* f = dynamic_cast<TFindDialog*>(comp)) {
        if (name == "Options")
            f->Options = ctx.SetOf(v, {"frDown", "frFindNext", "frHideMatchCase", "frHideWholeWord", "frHideUpDown", "frMatchCase",
                                       "frDisableMatchCase", "frDisableUpDown", "frDisableWholeWord", "frWholeWord"});
        else if (name == "FindText") f->FindText = ctx.Str(v);
        else if (name == "OnFind") ctx.Event(f, name, v, f->OnFind);
        else return false;
        return true;
    }
    if (auto* p = dynamic_cast<TPrintDialog*>(comp)) {
        if (name == "Options")
            p->Options = ctx.SetOf(v, {"poPrintToFile", "poPageNums", "poSelection", "poWarning", "poHelp", "poDisablePrintToFile"});
        else if (name == "Copies") p->Copies = ctx.Int(v);
        else return false;
        return true;
    }
    if (auto* o = dynamic_cast<TOpenDialog*>(comp)) {
        if (name == "Options") o->Options = ctx.SetOf(v, {"ofReadOnly", "ofHideReadOnly", "ofPathMustExist", "ofFileMustExist", "ofEnableSizing"});
        else if (name == "FileName") o->FileName = ctx.Str(v);
        else if (name == "Filter") o->Filter = ctx.Str(v);
        else if (name == "Title") o->Title = ctx.Str(v);
        else if (name == "InitialDir") o->InitialDir = ctx.Str(v);
        else return false;
        return true;
    }
    return false;
}

// Sets the properties one by one in text order. A name that nobody accepts is an error and not
// ignored, so a misspelt property stops the load at its line.
void Apply(TComponent* c, const TLayoutObject& o, TLayoutContext& ctx) {
    for (auto& [name, value] : o.Properties) {
        // Handled before the search, so a registered setter does not get to see Tag.
        if (name == "Tag") {
            c->Tag = ctx.Int(value);
            continue;
        }
        bool done = false;
        // Registered setters come before the built-in ones, which lets them add properties for new
        // classes and also take over names that the built-in code handles.
        for (auto& setter : Setters())
            if (setter(c, name, value, ctx)) {
                done = true;
                break;
            }
        // The || chain stops at the first function that accepts the name. The general
        // ControlProperty comes last, so a class's own reading of a name wins over the common one.
        if (!done) done = FormProperty(c, name, value, ctx) || MenuProperty(c, name, value, ctx) || DialogProperty(c, name, value, ctx) ||
                          ControlKindProperty(c, name, value, ctx) || ControlProperty(c, name, value, ctx);
        if (!done) ctx.Fail(value, o.ClassName + " has no property " + name);
    }
}

// Links a new component to the object that encloses it in the text. This is separate from
// ownership, which belongs to the root form whatever the nesting.
void Attach(TComponent* child, TComponent* parent) {
    if (auto* sheet = dynamic_cast<TTabSheet*>(child)) {
        // A sheet inside anything but a page control falls through to the ordinary parent link at
        // the end.
        if (auto* pc = dynamic_cast<TPageControl*>(parent)) {
            sheet->SetPageControl(pc);
            return;
        }
    }
    if (auto* item = dynamic_cast<TMenuItem*>(child)) {
        // An item directly inside a menu goes under the menu's Items(); one inside another item
        // becomes its submenu entry.
        if (auto* menu = dynamic_cast<TMenu*>(parent)) menu->Items()->Add(item);
        else if (auto* up = dynamic_cast<TMenuItem*>(parent)) up->Add(item);
        return;
    }
    auto* ctl = dynamic_cast<TControl*>(child);
    auto* win = dynamic_cast<TWinControl*>(parent);
    // Both casts must succeed. Dialogs, menus and the like are not linked here and are reached by
    // name through the root.
    if (ctl && win) ctl->SetParent(win);
}

// Depth first: each component is created, linked and given its properties before its own children
// are built. made collects them in that order, parents ahead of children, for the passes in
// LoadLayoutText.
void Build(TComponent* parent, const TLayoutObject& o, TLayoutContext& ctx, std::vector<TComponent*>& made) {
    for (const TLayoutObject& child : o.Children) {
        auto it = Classes().find(child.ClassName);
        if (it == Classes().end())
            throw ELayoutError(ctx.Source + "(" + std::to_string(child.Line) + "): unknown class " + child.ClassName);
        // Names must be unique in the entire form, not just within one parent, because Find looks
        // them up on the root by name alone.
        if (ctx.Root->FindComponent(child.Name))
            throw ELayoutError(ctx.Source + "(" + std::to_string(child.Line) + "): duplicate name " + child.Name);
        TComponent* c = it->second(ctx.Root);
        // Stays set until LoadLayoutText clears it for all components together, after the last
        // queued step has run.
        c->Loading = true;
        c->Name = child.Name;
        made.push_back(c);
        // Linking comes before the properties, so the values in the text are set on a component
        // that already has its place.
        Attach(c, parent);
        Apply(c, child, ctx);
        Build(c, child, ctx, made);
    }
}

}  // namespace

// Accepts a number or one of the listed names; a name outside the table is an error.
TColor ColorValue(const TLayoutValue& v, const TLayoutContext& ctx) {
    // Only the low 32 bits count: -1 turns into $FFFFFFFF before the cast to TColor.
    if (v.Kind == TLayoutValue::Int) return TColor(uint32_t(v.IntValue));
    static const std::pair<const char*, TColor> named[] = {
        {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
        {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
        {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
        {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
        {"clBtnFace", clBtnFace}, {"clWindow", clWindow}, {"clWindowText", clWindowText},
        {"clBtnShadow", clBtnShadow}, {"clBtnHighlight", clBtnHighlight}, {"clBtnText", clBtnText},
        {"clGrayText", clGrayText}, {"clInfoBk", clInfoBk}, {"clHighlight", clHighlight},
    };
    const std::string& s = ctx.Ident(v);
    for (auto& [n, c] : named)
        if (s == n) return c;
    ctx.Fail(v, "unknown colour " + s);
}

// Registering a name again replaces the earlier factory. Components already built are not
// affected.
void RegisterLayoutClass(const std::string& className, TClassFactory factory) {
    Classes()[className] = std::move(factory);
}

// Setters are added at the end and stay for later loads. One must return false for whatever it
// does not handle, since true ends the search and leaves the property to it.
void RegisterLayoutProperties(TPropertySetter setter) { Setters().push_back(std::move(setter)); }

// The steps here depend on their order: values first, then references between components, then
// client sizes, then notifications, and the window last. The result is the list ctx gathered in
// Unbound. root must be a live form; it stays with the caller.
std::vector<TUnboundHandler> LoadLayoutText(TForm* root, const std::string& text, const std::string& sourceName,
                                            const THandlerTable& handlers, const std::function<void()>& built) {
    RegisterStandardClasses();
    // The entire text is parsed before root is touched, so a syntax error leaves the form as it
    // was.
    TLayoutObject top = ParseLayout(text, sourceName);
    TLayoutContext ctx(root, handlers, sourceName);
    root->Name = top.Name;
    // Holds back alignment while sizes and parents are still changing. Each way out below has to
    // call EnableAlign once to match.
    root->DisableAlign();
    std::vector<TComponent*> made;
    try {
        Apply(root, top, ctx);
        Build(root, top, ctx, made);
        // Two rounds: the first connects components by name, the form's menu among them; the
        // second sets client sizes, which depend on that menu.
        for (auto& fix : ctx.Fixups) fix();
        for (auto& fix : ctx.FinalSteps) fix();
    } catch (...) {
        // Lifts the hold before the error goes on to the caller. Components made so far are not
        // deleted here; they were created with root as their owner.
        root->EnableAlign();
        throw;
    }
    // Each font once, now that every value is in: the window's reaches the controls that take their
    // parent's; a control with a font of its own passes it on to its own such children.
    for (TComponent* c : made) c->Loading = false;
    root->FontChanged();
    for (TComponent* c : made)
        if (auto* ctl = dynamic_cast<TControl*>(c); ctl && !ctl->ParentFont) ctl->FontChanged();
    // By now Loading is cleared everywhere and fonts are settled, so each Loaded sees a finished
    // tree. Parents come before their children, and the form itself is last.
    for (TComponent* c : made) c->Loaded();
    root->Loaded();
    root->EnableAlign();
    // With the hold lifted, one pass lays out everything from the final sizes.
    root->Realign();
    // Runs when the components are complete but before OnCreate, so the caller can set up whatever
    // its handlers rely on. An empty function is allowed and skipped.
    if (built) built();
    root->CreateWindowAndRunOnCreate();
    return ctx.Unbound;
}

// Takes the layout text from a named resource and uses that name as the source in error messages.
std::vector<TUnboundHandler> LoadLayoutResource(TForm* root, const std::string& resourceName,
                                                const THandlerTable& handlers, const std::function<void()>& built) {
    const TResourceEntry& e = FindResource(resourceName);
    // Built from pointer and size, so the resource data needs no terminating zero.
    std::string text(reinterpret_cast<const char*>(e.Data), e.Size);
    return LoadLayoutText(root, text, resourceName, handlers, built);
}
