// The HTML viewer: pages from files, pictures decoded by our own codecs, links followed by our code
// after the program's hot-spot handler has seen them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Controls.h"
#include "Graphics.h"

class QPrinter;
class TPicture;
class THtmlBrowser;

// One picture of the page on view, owned by the viewer until the next page load or Clear.
class THtmlImage : public TObject {
public:
    THtmlImage();
    ~THtmlImage() override;
    // The expanded path the page names.
    const std::string& FileName() const { return FFileName; }
    // The picture's pixels: nullptr for the placeholder of a picture that did not load, and for
    // pictures that are no bitmap (metafiles).
    TBitmap* Bitmap() const { return FBitmap; }
    bool Placeholder() const { return FPlaceholder; }

private:
    friend class THtmlBrowser;
    std::string FFileName;
    std::unique_ptr<TPicture> FPicture;
    std::unique_ptr<TBitmap> FOnWhite;  // a masked picture flattened as it shows on a white page
    TBitmap* FBitmap = nullptr;
    bool FPlaceholder = true;
};

struct THtmlRightClickParams {
    THtmlImage* Image = nullptr;  // the picture under the mouse (a placeholder too), or nullptr
    std::string URL;              // the link under the mouse as the page writes it, or empty
    int X = 0, Y = 0;             // the mouse in the viewer's coordinates
};

using THotSpotClickEvent = std::function<void(TObject* Sender, const std::string& SRC, bool& Handled)>;
using THtmlRightClickEvent = std::function<void(TObject* Sender, const THtmlRightClickParams& Parameters)>;

class THTMLViewer : public TWinControl {
public:
    explicit THTMLViewer(TComponent* owner);
    ~THTMLViewer() override;

    // path may end in "#anchor". A missing file raises EInOutError "Can't locate file: " + the path
    // without its anchor, and the page on view stays.
    void LoadFromFile(const std::string& path);
    // The expanded path of the page on view; empty before the first load and after Clear.
    const std::string& CurrentFile() const { return FCurrentFile; }
    void Clear();

    // A text position; 0 is the top of the page.
    int Position() const;
    void SetPosition(int pos);
    // The vertical offset in pixels; a write clamps to the page.
    int ScrollPosition() const;
    void SetScrollPosition(int y);

    // Searches forward from the end of the last match (the top after a load), wherever the user
    // clicked or selected since; selects the match and scrolls it into view. A miss changes nothing.
    bool Find(const std::string& text, bool matchCase);
    void SelectAll();
    int SelLength() const;
    std::string SelText() const;
    // The selected text as plain text; nothing happens without a selection.
    void CopyToClipboard();

    const std::string& DefFontName() const { return FDefFontName; }
    void SetDefFontName(const std::string& name);
    // Used for <pre>, <tt> and <code> from the next page load.
    const std::string& DefPreFontName() const { return FDefPreFontName; }
    void SetDefPreFontName(const std::string& name);
    // Points; below 6 becomes 6. A write lays the page out again.
    int DefFontSize() const { return FDefFontSize; }
    void SetDefFontSize(int points);
    TColor DefFontColor() const { return FDefFontColor; }
    void SetDefFontColor(TColor c);
    TColor DefBackground() const { return FDefBackground; }
    void SetDefBackground(TColor c);

    // Both act on 8-bit displays only, which we never have: stored and otherwise ignored.
    void SetPagePalette(const TPalette& palette) { FPagePalette = palette; }
    const TPalette& PagePalette() const { return FPagePalette; }
    void SetDithering(bool on) { FDithering = on; }
    bool Dithering() const { return FDithering; }

    int HistoryMaxCount = 0;   // stored only: the viewer keeps no history of its own
    int ImageCacheCount = 15;  // stored only: pictures are kept for the page on view
    bool ViewImages = true;    // false: placeholders instead of pictures, from the next load
    bool NoSelect = false;     // true: the text cannot be selected, from the next load

    // Page margins of a print, in centimetres from the paper's edges.
    double PrintMarginLeft = 2.0, PrintMarginTop = 2.0, PrintMarginRight = 2.0, PrintMarginBottom = 2.0;
    // The printer PageCount lays out for and PrintPages prints on (not owned); nullptr: the viewer's
    // own printer on the system default.
    void SetPrinter(QPrinter* printer) { FPrinter = printer; }
    QPrinter* Printer();
    // The pages a print of the page on view would make; nothing is printed.
    int PageCount();
    // Pages fromPage..toPage (from 1, clamped to the pages there are) as one print job.
    void PrintPages(int fromPage, int toPage);

    // The picture's bitmap; nullptr for none, a placeholder or a picture without a bitmap.
    TBitmap* ImageBitmap(const THtmlImage* image) const { return image ? image->Bitmap() : nullptr; }
    // What lies under a point in the viewer's coordinates.
    THtmlImage* ImageAt(int x, int y) const;
    std::string LinkAt(int x, int y) const;

    THotSpotClickEvent OnHotSpotClick;
    THtmlRightClickEvent OnRightClick;

    // Entry points for the Qt glue; tests may call them too. A link runs OnHotSpotClick, then, unless
    // handled, is followed: "#name" in the page on view, a page by its extension relative to the
    // folder of the page on view.
    void HotSpotClick(const std::string& src);
    void RightClick(int x, int y);

    void FontChanged() override;
    void Loaded() override;

private:
    friend class THtmlBrowser;
    THtmlBrowser* FBrowser;
    std::string FCurrentFile;
    std::string FDefFontName = "Times New Roman";
    std::string FDefPreFontName = "Courier New";
    int FDefFontSize = 12;
    TColor FDefFontColor = clWindowText;
    TColor FDefBackground = clWindow;
    TPalette FPagePalette;
    bool FDithering = true;
    QPrinter* FPrinter = nullptr;
    int FFindFrom = 0;  // where the next search starts

    void FollowLink(const std::string& src);
    void ShowFile(const std::string& file, const std::string& anchor, bool pictureAlone);
    void ApplyLook();
};

// Makes THTMLViewer known to the window layouts; once, at start-up.
void RegisterViewerClasses();
