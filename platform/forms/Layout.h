// Window layouts as data: one text file per window, an object/property format:
//
//   object MainFrm: TMainFrm
//     Caption = 'Tarnwick'
//     Font.Style = [fsBold]
//     OnCreate = FormCreate
//     object TopToolBar: TPanel
//       Align = alTop
//     end
//   end
//
// Values: integers (-13, $FF), strings ('it''s', joined with +), identifiers (alTop, True, references to
// other components by name), sets ([fsBold, fsUnderline]) and lists (('a' 'b')). '#' starts a comment line.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Controls.h"

class TForm;

class ELayoutError : public Exception {
public:
    using Exception::Exception;
};

struct TLayoutValue {
    enum TKind { Int, Str, Ident, Set, List } Kind = Int;
    int64_t IntValue = 0;
    std::string Text;                // Str and Ident
    std::vector<std::string> Items;  // Set (identifiers) and List (strings)
    int Line = 0;
};

struct TLayoutObject {
    std::string Name;
    std::string ClassName;
    std::vector<std::pair<std::string, TLayoutValue>> Properties;
    std::vector<TLayoutObject> Children;
    int Line = 0;
};

// Parses a layout; raises ELayoutError with the source name and line.
TLayoutObject ParseLayout(const std::string& text, const std::string& sourceName);

// An event handler bound by name: a std::function of the event's exact type, held as std::any.
using THandler = std::any;
using THandlerTable = std::map<std::string, THandler>;

template <class C, class... A>
THandler Bind(C* object, void (C::*method)(A...)) {
    return std::function<void(A...)>([object, method](A... a) { (object->*method)(std::forward<A>(a)...); });
}

struct TUnboundHandler {
    std::string Component;
    std::string Event;
    std::string Handler;
};

class TLayoutContext;

// Other libraries add their classes and properties here (the viewer does).
using TClassFactory = std::function<TComponent*(TComponent* owner)>;
void RegisterLayoutClass(const std::string& className, TClassFactory factory);
// Returns true when it knew the property; may raise ELayoutError for a bad value.
using TPropertySetter =
    std::function<bool(TComponent* c, const std::string& name, const TLayoutValue& v, TLayoutContext& ctx)>;
void RegisterLayoutProperties(TPropertySetter setter);

class TLayoutContext {
public:
    TLayoutContext(TForm* root, const THandlerTable& handlers, std::string source)
        : Root(root), Handlers(handlers), Source(std::move(source)) {}
    TForm* Root;
    const THandlerTable& Handlers;
    std::string Source;
    std::vector<TUnboundHandler> Unbound;

    [[noreturn]] void Fail(const TLayoutValue& v, const std::string& what) const;
    int Int(const TLayoutValue& v) const;
    bool Bool(const TLayoutValue& v) const;
    const std::string& Str(const TLayoutValue& v) const;
    const std::string& Ident(const TLayoutValue& v) const;
    // An identifier from a table of names.
    int Enum(const TLayoutValue& v, std::initializer_list<const char*> names) const;
    // A set of identifiers from a table of names: bit i for names[i].
    int SetOf(const TLayoutValue& v, std::initializer_list<const char*> names) const;
    std::unique_ptr<TBitmap> Bitmap(const TLayoutValue& v) const;

    // Binds an event: the handler must have the event's type. Unknown names are kept in Unbound.
    template <class Fn>
    void Event(TComponent* c, const std::string& event, const TLayoutValue& v, Fn& slot) {
        const std::string& name = Ident(v);
        auto it = Handlers.find(name);
        if (it == Handlers.end()) {
            Unbound.push_back(TUnboundHandler{c->Name, event, name});
            return;
        }
        const Fn* fn = std::any_cast<Fn>(&it->second);
        if (!fn) Fail(v, "handler " + name + " does not fit " + event);
        slot = *fn;
    }
    // A reference to another component, resolved once all exist.
    void Later(std::function<void()> fixup) { Fixups.push_back(std::move(fixup)); }
    TComponent* Find(const TLayoutValue& v) const;
    std::vector<std::function<void()>> Fixups;
    // Steps that need the whole window in place (sizes that depend on the menu bar).
    void Finally(std::function<void()> step) { FinalSteps.push_back(std::move(step)); }
    std::vector<std::function<void()>> FinalSteps;
};

// Builds root's components from a layout held as the resource resourceName (or from text), binds
// events from handlers, runs Loaded() on each component and finally the form's OnCreate.
// Returns the handlers named in the layout that the table does not have.
// built runs once every component exists, before OnCreate (a window binds its fields there).
std::vector<TUnboundHandler> LoadLayoutResource(TForm* root, const std::string& resourceName, const THandlerTable& handlers,
                                                const std::function<void()>& built = nullptr);
std::vector<TUnboundHandler> LoadLayoutText(TForm* root, const std::string& text, const std::string& sourceName,
                                            const THandlerTable& handlers, const std::function<void()>& built = nullptr);

// The component of the form with this name and type; raises ELayoutError when missing.
template <class T>
T* ComponentOf(TComponent* owner, const std::string& name) {
    T* t = dynamic_cast<T*>(owner->FindComponent(name));
    if (!t) throw ELayoutError("The layout has no " + name + " of the expected kind");
    return t;
}
