// THTMLViewer in window layouts.
#include "HTMLViewer.h"
#include "Layout.h"

namespace {
// False tells the caller that nothing was stored here, either because c is of another class or
// because the name matches no branch; for a taken name the value is read through ctx in the type
// its setter or field needs.
bool ViewerProperty(TComponent* c, const std::string& name, const TLayoutValue& v, TLayoutContext& ctx) {
    auto* h = dynamic_cast<THTMLViewer*>(c);
    if (!h) return false;
    if (name == "DefFontName") h->SetDefFontName(ctx.Str(v));
    else if (name == "DefPreFontName") h->SetDefPreFontName(ctx.Str(v));
    else if (name == "DefFontSize") h->SetDefFontSize(ctx.Int(v));
    else if (name == "DefFontColor") h->SetDefFontColor(ctx.Color(v));
    else if (name == "DefBackground") h->SetDefBackground(ctx.Color(v));
    else if (name == "BorderStyle") ctx.Enum(v, {"htNone", "htSingle"});  // always a single border
    else if (name == "HistoryMaxCount") h->HistoryMaxCount = ctx.Int(v);
    else if (name == "ImageCacheCount") h->ImageCacheCount = ctx.Int(v);
    else if (name == "ViewImages") h->ViewImages = ctx.Bool(v);
    else if (name == "NoSelect") h->NoSelect = ctx.Bool(v);
    else if (name == "PrintMarginLeft") h->PrintMarginLeft = ctx.Int(v);
    else if (name == "PrintMarginTop") h->PrintMarginTop = ctx.Int(v);
    else if (name == "PrintMarginRight") h->PrintMarginRight = ctx.Int(v);
    else if (name == "PrintMarginBottom") h->PrintMarginBottom = ctx.Int(v);
    else if (name == "OnHotSpotClick") ctx.Event(h, name, v, h->OnHotSpotClick);
    else if (name == "OnRightClick") ctx.Event(h, name, v, h->OnRightClick);
    else return false;
    return true;
}
}  // namespace

// A repeated call returns at the static flag, so neither the class nor the property handler is
// registered twice.
void RegisterViewerClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLayoutClass("THTMLViewer", [](TComponent* owner) -> TComponent* { return new THTMLViewer(owner); });
    RegisterLayoutProperties(ViewerProperty);
}
