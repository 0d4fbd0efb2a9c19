/*
 * Shows local HTML pages and single pictures in a Qt text browser wrapped as a window control, and
 * prints them. A load splits off the anchor, decodes the file's bytes and replaces the document;
 * the layout then asks the browser for pictures, which are decoded once and cached until the next
 * page. Mouse events pass from the browser to its owner, and an activated link goes to the
 * program's handler first, then to the viewer's own navigation if unhandled. Hit tests convert
 * control coordinates to the viewport and then to the document. Printing works on a clone laid out
 * for the printer, so the page on view keeps its layout.
 */
#include "HTMLViewer.h"

#include "CommonDialogs.h"
#include "Printers.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextLayout>
#include <QUrl>
#include <algorithm>
#include <map>

#include "Picture.h"
#include "QtBridge.h"

THtmlImage::THtmlImage() = default;
THtmlImage::~THtmlImage() = default;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The page's bytes as text: a declared or marked encoding, else UTF-8 when it decodes cleanly,
// else Latin-1 (old pages are mostly Windows code page text).
QString PageText(const std::vector<uint8_t>& bytes) {
    QByteArrayView data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    std::optional<QStringConverter::Encoding> declared = QStringConverter::encodingForHtml(data);
    // A declared UTF-8 is treated like no declaration: it holds only if the bytes decode without
    // error, so a mislabelled page still falls through to Latin-1.
    if (declared && *declared != QStringConverter::Utf8) {
        QStringDecoder d(*declared);
        return d(data);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    // The decoder converts lazily, when its result becomes a QString, so the text must be made
    // before hasError() is asked.
    QString text = utf8(data);
    if (!utf8.hasError()) return text;
    QStringDecoder latin1(QStringConverter::Latin1);
    return latin1(data);
}

bool IsPageExt(const std::string& ext) { return ext == ".htm" || ext == ".html"; }
bool IsPictureExt(const std::string& ext) {
    return ext == ".bmp" || ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".png";
}

std::string Expanded(const std::string& path) {
    // Makes the path absolute and removes "." and ".." by text alone, so the file need not exist.
    // FCurrentFile is stored in this form, which lets FollowLink compare paths as strings.
    return S(QDir::cleanPath(QFileInfo(Q(path)).absoluteFilePath()));
}

// "page.htm#name" -> "page.htm", "name"; a '#' in a folder name is not an anchor.
void SplitAnchor(const std::string& path, std::string& file, std::string& anchor) {
    size_t slash = path.find_last_of('/');
    // The search starts at the last slash: "a#b/page.htm#top" has it at 3 and finds the '#' at 12,
    // giving "a#b/page.htm" and "top". Without a '#' the whole path is the file and the anchor is
    // empty.
    size_t hash = path.find('#', slash == std::string::npos ? 0 : slash);
    file = path.substr(0, hash);
    anchor = hash == std::string::npos ? std::string() : path.substr(hash + 1);
}

QImage PlaceholderImage(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(128, 128, 128));
    // A one-pixel outline covers one pixel more than the rectangle's size, hence the -1 that keeps
    // the right and bottom edges inside the image.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.setPen(QColor(255, 0, 0));
    p.drawLine(0, 0, size.width() - 1, size.height() - 1);
    p.drawLine(size.width() - 1, 0, 0, size.height() - 1);
    return img;
}

// The mask as alpha, so the page shows through the transparent parts.
QImage MaskedImage(const TMaskedImage& m) {
    QImage img = ImageView(m.Image).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        // The mask holds one byte per pixel in rows of the image's width, without padding. A zero
        // byte clears the whole pixel, alpha included.
        const uint8_t* mask = m.Mask.data() + size_t(y) * size_t(m.Image.Width());
        for (int x = 0; x < img.width(); ++x)
            if (!mask[x]) row[x] = 0;
    }
    return img;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The Qt side of the viewer: the document, the decoded pictures and the mouse.
class THtmlBrowser : public QTextBrowser {
public:
    explicit THtmlBrowser(THTMLViewer* owner) : Owner(owner) {
        // Qt must not navigate by itself: with this off a link just emits anchorClicked, and the
        // owner decides what happens.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Activated(url); });
    }

    // Set to null by the viewer's destructor, so the handlers test it before they call.
    THTMLViewer* Owner;

    struct TShown {
        std::unique_ptr<THtmlImage> Image;
        QPixmap Pixmap;
    };
    // Map nodes stay put when others are added, so a TShown reference or a THtmlImage pointer
    // taken from here is good until SetPage clears the map.
    std::map<QString, TShown> Pictures;  // by resolved address
    QUrl Base;                            // the folder of the page on view
    // The href under the mouse at the press, kept for Activated and emptied once the release has
    // been handled.
    QString PressedHref;

    void SetPage(const QString& html, const QUrl& base) {
        // The old pictures go first, so an address that the new page shares is decoded afresh.
        // Both bases are set before setHtml because the layout resolves picture addresses against
        // them. This invalidates every THtmlImage pointer handed out earlier.
        Pictures.clear();
        Base = base;
        document()->clear();
        document()->setBaseUrl(base);
        setHtml(html);
        EnsureLayout();
    }

    // Finishes a layout that Qt would complete on a timer and tells the scroll bars at once, so
    // that scrolling right after a load reaches the whole page.
    void EnsureLayout() {
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        QSizeF size = layout->documentSize();
        emit layout->documentSizeChanged(size);
    }

    QUrl Resolve(const QUrl& name) const {
        QUrl u = document()->baseUrl().resolved(name);
        return u.isRelative() ? Base.resolved(u) : u;
    }

    static std::string LocalPath(const QUrl& url) {
        // An address that is not a local file gives an empty path, which Picture takes as nothing
        // to load.
        if (!url.isLocalFile()) return std::string();
        std::string path = S(url.toLocalFile());
        // Backslashes are changed only when the path as written does not exist, since a backslash
        // can be part of a file name on some systems.
        if (!FileExists(path) && path.find('\\') != std::string::npos) std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }

    QVariant loadResource(int type, const QUrl& name) override {
        QUrl url = Resolve(name);
        // An image request is always answered with a pixmap, real or placeholder. A style sheet
        // that cannot be read gives an empty value instead, and the page is shown without it.
        if (type == QTextDocument::ImageResource) return Picture(url).Pixmap;
        if (type == QTextDocument::StyleSheetResource) {
            try {
                std::vector<uint8_t> bytes = ReadFileBytes(LocalPath(url));
                return PageText(bytes);
            } catch (const Exception&) {
            }
        }
        return QVariant();
    }

    // The picture at an address, decoded on first use; a placeholder when it does not decode.
    TShown& Picture(const QUrl& url) {
        QString key = url.toString();
        auto it = Pictures.find(key);
        if (it != Pictures.end()) return it->second;
        TShown entry;
        entry.Image = std::make_unique<THtmlImage>();
        THtmlImage& img = *entry.Image;
        img.FFileName = LocalPath(url);
        QImage shown;
        if (Owner && Owner->ViewImages && !img.FFileName.empty()) {
            try {
                auto pic = std::make_unique<TPicture>();
                pic->LoadFromFile(img.FFileName);
                if (!pic->Empty()) {
                    // Decoded leaves FBitmap pointing into the graphic that pic owns. Moving the
                    // unique_ptr afterwards does not move the TPicture, so that pointer stays
                    // good.
                    shown = Decoded(*pic->Graphic(), img);
                    img.FPicture = std::move(pic);
                    img.FPlaceholder = false;
                }
            } catch (const std::exception&) {
                // Unwinding has already destroyed pic, so a bitmap pointer set before the failure
                // must not survive it.
                img.FBitmap = nullptr;
                img.FOnWhite.reset();
            }
        }
        // Reached when pictures are turned off, the address is not local, or the file is empty or
        // fails to load. The placeholder is cached like a decoded picture, so a later change of
        // ViewImages shows once SetPage has cleared the cache.
        if (img.FPlaceholder) shown = PlaceholderImage(PlaceholderSize(key));
        entry.Pixmap = QPixmap::fromImage(shown);
        return Pictures.emplace(key, std::move(entry)).first->second;
    }

    static QImage Decoded(TGraphic& g, THtmlImage& img) {
        // Two results come out of here: the returned image is what the page shows, and FBitmap is
        // what the program can reach through THtmlImage. copy() gives the returned image pixels of
        // its own.
        if (auto* b = dynamic_cast<TBitmap*>(&g)) {
            img.FBitmap = b;
            return ImageView(*b).copy();
        }
        if (auto* m = dynamic_cast<TMaskedImage*>(&g)) {
            if (m->Mask.empty()) {
                img.FBitmap = &m->Image;
                return ImageView(m->Image).copy();
            }
            // The page gets the transparent form, while FBitmap gets a plain bitmap filled by
            // AssignTo. The THtmlImage owns that bitmap, so the pointer lives as long as it does.
            img.FOnWhite = std::make_unique<TBitmap>();
            m->AssignTo(*img.FOnWhite);
            img.FBitmap = img.FOnWhite.get();
            return MaskedImage(*m);
        }
        // Metafiles and the like: shown as drawn on white, no bitmap of their own.
        TBitmap drawn;
        g.AssignTo(drawn);
        // drawn is destroyed on return, so the image handed back must own its pixels.
        return ImageView(drawn).copy();
    }

    // The size the page gives the picture (width and height attributes), else 32 x 32.
    QSize PlaceholderSize(const QString& key) const {
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                QTextCharFormat f = it.fragment().charFormat();
                if (!f.isImageFormat()) continue;
                QTextImageFormat im = f.toImageFormat();
                // The first image fragment with this address decides, so one address used twice
                // with different sizes shares one placeholder.
                if (Resolve(QUrl(im.name())).toString() != key) continue;
                // Each missing side falls back by itself: width 100 without a height gives 100 x
                // 32. The clamp below keeps zero, negative or huge values from making an unusable
                // image.
                int w = im.hasProperty(QTextFormat::ImageWidth) ? qRound(im.width()) : 32;
                int h = im.hasProperty(QTextFormat::ImageHeight) ? qRound(im.height()) : 32;
                return QSize(std::clamp(w, 1, 4096), std::clamp(h, 1, 4096));
            }
        }
        return QSize(32, 32);
    }

    QPoint ToDocument(QPoint vp) const {
        return vp + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    }

    // The picture whose box holds the viewport point, or nullptr.
    THtmlImage* ImageAt(QPoint vp) {
        QPointF at = ToDocument(vp);
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        // A fuzzy hit returns the nearest position even for a point beside the text, so ObjectRect
        // must still confirm that the point is inside the picture.
        int hit = layout->hitTest(at, Qt::FuzzyHit);
        if (hit < 0) return nullptr;
        // The hit is the cursor position nearest the point: the picture lies after or before it.
        for (int pos : {hit, hit - 1}) {
            if (pos < 0 || document()->characterAt(pos) != QChar::ObjectReplacementCharacter) continue;
            QTextCursor c(document());
            // A cursor's charFormat() describes the character before it, so the cursor goes one
            // past the picture to read the picture's format.
            c.setPosition(pos + 1);
            QTextCharFormat f = c.charFormat();
            if (!f.isImageFormat()) continue;
            TShown& shown = Picture(Resolve(QUrl(f.toImageFormat().name())));
            if (ObjectRect(pos, f.toImageFormat(), shown.Pixmap.size()).contains(at)) return shown.Image.get();
        }
        return nullptr;
    }

    // An inline picture's box in document coordinates: its cursor span, standing on the baseline.
    QRectF ObjectRect(int pos, const QTextImageFormat& f, QSize natural) const {
        QTextBlock block = document()->findBlock(pos);
        QTextLayout* tl = block.layout();
        int rel = pos - block.position();
        QTextLine line = tl->lineForTextPosition(rel);
        if (!line.isValid()) return QRectF();
        QPointF origin = document()->documentLayout()->blockBoundingRect(block).topLeft();
        // The width is what the layout really gave the character. In right-to-left text x2 can lie
        // left of x1, hence the min and abs in the result.
        qreal x1 = line.cursorToX(rel), x2 = line.cursorToX(rel + 1);
        qreal h = natural.height();
        if (f.hasProperty(QTextFormat::ImageHeight))
            h = f.height();
        else if (f.hasProperty(QTextFormat::ImageWidth) && natural.width() > 0)
            h = f.width() * natural.height() / natural.width();
        // The bottom edge sits on the baseline: in a line at y 0 with ascent 30, a picture 25 high
        // starts at 5. Any other alignment takes the full line height below, so the box can be
        // taller than the picture.
        qreal top = line.y() + line.ascent() - h;
        if (f.verticalAlignment() != QTextCharFormat::AlignNormal) {
            top = line.y();
            h = line.height();
        }
        return QRectF(origin.x() + std::min(x1, x2), origin.y() + top, std::abs(x2 - x1), h);
    }

    // The top of the line that holds a text position, in document coordinates.
    qreal LineTop(int pos) const {
        QTextBlock block = document()->findBlock(pos);
        if (!block.isValid()) return 0;
        QRectF r = document()->documentLayout()->blockBoundingRect(block);
        QTextLine line = block.layout()->lineForTextPosition(pos - block.position());
        return r.top() + (line.isValid() ? line.y() : 0);
    }

    // The first text position carrying the anchor name (exact, else ignoring case), or -1.
    int AnchorPosition(const QString& name) const {
        // The whole document is searched for the exact name before case is ignored, so an exact
        // match near the end beats an inexact one near the start.
        for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
            for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
                if (b.charFormat().anchorNames().contains(name, cs)) return b.position();
                for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().anchorNames().contains(name, cs)) return it.fragment().position();
            }
        }
        return -1;
    }

    void ScrollTo(qreal y) {
        // A scroll bar clamps values to its range, so the range has to cover the finished layout
        // before the new value is set.
        EnsureLayout();
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(qRound(y));
    }

    // Link activation by mouse or keyboard; the href as the page writes it.
    void Activated(const QUrl& url) {
        // A mouse click supplies the href recorded at the press; a keyboard activation has none
        // and takes the link at the text cursor; the signal's URL is the last resort.
        QString href = PressedHref;
        if (href.isEmpty() && textCursor().charFormat().isAnchor()) href = textCursor().charFormat().anchorHref();
        if (href.isEmpty()) href = url.toString();
        PressedHref.clear();
        // Qt selects the link it activates, as a focus mark: that is no selection of the user's.
        QTextCursor c = textCursor();
        c.clearSelection();
        setTextCursor(c);
        // This comes last because the program's handler may load another page, which replaces the
        // document and its cursors.
        if (Owner) Owner->HotSpotClick(S(href));
    }

protected:
    // Qt reports positions in the viewport, while the owner works in coordinates of the whole
    // control, frame included. THTMLViewer::ImageAt and LinkAt convert back.
    QPoint ToControl(const QMouseEvent* e) const { return viewport()->mapTo(this, e->position().toPoint()); }

    // Every mouse event is accepted here: an ignored one would reach the parent widgets as theirs.
    void mousePressEvent(QMouseEvent* e) override {
        // Recorded before the base class sees the press, so it is ready when the release activates
        // the link.
        PressedHref = anchorAt(e->position().toPoint());
        QPoint p = ToControl(e);
        TMouseButton b = mbLeft;
        bool known = MouseButtonOf(e, b);
        if (e->button() != Qt::RightButton) QTextBrowser::mousePressEvent(e);  // right: no selection
        e->accept();
        if (Owner && known) Owner->MouseDown(b, MouseShiftOf(e), p.x(), p.y());
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        QTextBrowser::mouseMoveEvent(e);
        e->accept();
        QPoint p = ToControl(e);
        if (Owner) Owner->MouseMove(MouseShiftOf(e), p.x(), p.y());
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        QPoint p = ToControl(e);
        TMouseButton b = mbLeft;
        bool known = MouseButtonOf(e, b);
        // The base ends a selection drag and activates a link (our hot-spot handling runs inside).
        if (e->button() != Qt::RightButton) QTextBrowser::mouseReleaseEvent(e);
        // Cleared even if no link was activated; otherwise a press dragged off a link would leave
        // its href for the next keyboard activation.
        PressedHref.clear();
        e->accept();
        if (!Owner || !known) return;
        THTMLViewer* owner = Owner;
        owner->MouseUp(b, MouseShiftOf(e), p.x(), p.y());
        if (b == mbRight) owner->RightClick(p.x(), p.y());
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QTextBrowser::mouseDoubleClickEvent(e);
        e->accept();
        if (Owner) Owner->DblClick();
    }

    // The program opens its own menus from OnRightClick.
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }

    void changeEvent(QEvent* e) override {
        QTextBrowser::changeEvent(e);
        // Qt gives the document the widget's font; the page keeps the viewer's default font.
        if (e->type() == QEvent::FontChange && Owner) Owner->ApplyLook();
    }
};

// ---------------------------------------------------------------------------------------------
THTMLViewer::THTMLViewer(TComponent* owner) : TWinControl(owner) {
    FBrowser = new THtmlBrowser(this);
    SetWidget(FBrowser);
    TabStop = true;
    ApplyLook();
}

// The widget can still receive events after this body has run, and its handlers must then find no
// owner.
THTMLViewer::~THTMLViewer() { FBrowser->Owner = nullptr; }

void THTMLViewer::ApplyLook() {
    QFont f;
    // Only the family is taken from QFontFor; the size comes from FDefFontSize on the next line.
    f.setFamily(QFontFor(FDefFontName, -12, 0, 96).family());
    f.setPointSizeF(FDefFontSize);
    // Setting a default font makes the document lay itself out again, so an unchanged font is
    // skipped.
    if (FBrowser->document()->defaultFont() != f) FBrowser->document()->setDefaultFont(f);
    QPalette p = FBrowser->palette();
    p.setColor(QPalette::Base, ToQColor(ColorToRGB(FDefBackground)));
    p.setColor(QPalette::Text, ToQColor(ColorToRGB(FDefFontColor)));
    if (p != FBrowser->palette()) FBrowser->setPalette(p);
    QString pre = QFontFor(FDefPreFontName, -12, 0, 96).family();
    // A default style sheet affects HTML set after it, not the content already there. That is why
    // ShowFile calls ApplyLook before SetPage, and why a new fixed-width font shows from the next
    // load.
    FBrowser->document()->setDefaultStyleSheet("pre, tt, code, kbd, samp { font-family: \"" + pre + "\"; }");
    // NoSelect is read here, so a change to it takes effect with the next ApplyLook. Links keep
    // working by mouse and keyboard either way.
    FBrowser->setTextInteractionFlags(NoSelect ? Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard
                                               : Qt::TextBrowserInteraction);
    FBrowser->viewport()->update();
}

void THTMLViewer::FontChanged() { ApplyLook(); }
void THTMLViewer::Loaded() { ApplyLook(); }

void THTMLViewer::LoadFromFile(const std::string& path) {
    std::string file, anchor;
    SplitAnchor(path, file, anchor);
    ShowFile(file, anchor, false);
}

void THTMLViewer::ShowFile(const std::string& file, const std::string& anchor, bool pictureAlone) {
    // A missing file raises before anything has changed, so the page on view, FCurrentFile and the
    // search position stay as they were.
    if (!FileExists(file)) throw EInOutError("Can't locate file: " + file);
    std::string expanded = Expanded(file);
    QString html;
    if (pictureAlone) {
        // The picture is wrapped in a page of its own and then takes the same route as any other.
        // Escaping keeps characters such as '&' in the file name from breaking the attribute.
        html = "<html><body><img src=\"" + QUrl::fromLocalFile(Q(expanded)).toString().toHtmlEscaped() +
               "\"></body></html>";
    } else {
        html = PageText(ReadFileBytes(file));  // may raise: the page on view stays
    }
    ApplyLook();
    // The folder must end in a slash, because resolving a relative address replaces whatever
    // follows the last one.
    FBrowser->SetPage(html, QUrl::fromLocalFile(Q(ExtractFilePath(expanded))));
    FCurrentFile = expanded;
    FFindFrom = 0;
    // An unknown anchor is not an error here: the page opens at its top.
    int at = anchor.empty() ? -1 : FBrowser->AnchorPosition(Q(anchor));
    FBrowser->ScrollTo(at < 0 ? 0 : FBrowser->LineTop(at));
}

void THTMLViewer::Clear() {
    FBrowser->SetPage(QString(), QUrl());
    FCurrentFile.clear();
    FFindFrom = 0;
}

// The text position at the viewport's top left corner. SetPosition scrolls to the top of that
// position's line, so saving and restoring is exact to the line, not to the pixel.
int THTMLViewer::Position() const { return FBrowser->cursorForPosition(QPoint(0, 0)).position(); }

void THTMLViewer::SetPosition(int pos) { FBrowser->ScrollTo(pos <= 0 ? 0 : FBrowser->LineTop(pos)); }

int THTMLViewer::ScrollPosition() const { return FBrowser->verticalScrollBar()->value(); }

void THTMLViewer::SetScrollPosition(int y) { FBrowser->ScrollTo(std::max(y, 0)); }

bool THTMLViewer::Find(const std::string& text, bool matchCase) {
    if (text.empty()) return false;
    QTextDocument::FindFlags flags;
    if (matchCase) flags |= QTextDocument::FindCaseSensitively;
    // From the end of the last match, not from the text cursor, which a click moves.
    QTextCursor from(FBrowser->document());
    // characterCount() includes the final paragraph separator, so one less is the last position a
    // cursor can take.
    from.setPosition(std::min(FFindFrom, FBrowser->document()->characterCount() - 1));
    QTextCursor hit = FBrowser->document()->find(Q(text), from, flags);
    // A miss leaves FFindFrom alone and does not wrap to the start; loading a page or clearing the
    // viewer resets it.
    if (hit.isNull()) return false;
    // Matches do not overlap: "aa" in "aaaa" is found at 0 and then at 2.
    FFindFrom = hit.selectionEnd();
    FBrowser->setTextCursor(hit);
    FBrowser->ensureCursorVisible();
    return true;
}

void THTMLViewer::SelectAll() { FBrowser->selectAll(); }

int THTMLViewer::SelLength() const {
    QTextCursor c = FBrowser->textCursor();
    // Counts document positions, pictures included, so it can exceed the length of SelText, which
    // drops their placeholder characters.
    return c.selectionEnd() - c.selectionStart();
}

std::string THTMLViewer::SelText() const {
    QString t = FBrowser->textCursor().selection().toPlainText();
    t.remove(QChar::ObjectReplacementCharacter);
    t.replace(QChar::Nbsp, QLatin1Char(' '));
    return S(t);
}

void THTMLViewer::CopyToClipboard() {
    // With nothing selected the clipboard keeps its contents.
    if (SelLength() == 0) return;
    QGuiApplication::clipboard()->setText(Q(SelText()));
}

void THTMLViewer::SetDefFontName(const std::string& name) {
    FDefFontName = name;
    ApplyLook();
}

void THTMLViewer::SetDefPreFontName(const std::string& name) {
    FDefPreFontName = name;
    ApplyLook();
}

void THTMLViewer::SetDefFontSize(int points) {
    FDefFontSize = std::max(points, 6);
    ApplyLook();
    // A new size moves every line, so the layout is finished now and the scroll bars get their new
    // range at once.
    FBrowser->EnsureLayout();
}

void THTMLViewer::SetDefFontColor(TColor c) {
    FDefFontColor = c;
    ApplyLook();
}

void THTMLViewer::SetDefBackground(TColor c) {
    FDefBackground = c;
    ApplyLook();
}

THtmlImage* THTMLViewer::ImageAt(int x, int y) const {
    return FBrowser->ImageAt(FBrowser->viewport()->mapFrom(FBrowser, QPoint(x, y)));
}

std::string THTMLViewer::LinkAt(int x, int y) const {
    return S(FBrowser->anchorAt(FBrowser->viewport()->mapFrom(FBrowser, QPoint(x, y))));
}

void THTMLViewer::HotSpotClick(const std::string& src) {
    // The handler is copied first, so it may reassign OnHotSpotClick while it runs.
    THotSpotClickEvent handler = OnHotSpotClick;
    Dispatch([&] {
        bool handled = false;
        if (handler) handler(this, src, handled);
        // Without a handler, or when it leaves handled false, the viewer follows the link itself.
        if (!handled) FollowLink(src);
    });
}

void THTMLViewer::FollowLink(const std::string& src) {
    std::string target, anchor;
    size_t hash = src.find('#');
    target = src.substr(0, hash);
    anchor = hash == std::string::npos ? std::string() : src.substr(hash + 1);
    // A bare "#name" scrolls within the page, and an unknown name leaves the view where it is. An
    // empty link does nothing.
    if (target.empty()) {
        if (hash == std::string::npos) return;
        int at = FBrowser->AnchorPosition(Q(anchor));
        if (at >= 0) FBrowser->ScrollTo(FBrowser->LineTop(at));
        return;
    }
    std::replace(target.begin(), target.end(), '\\', '/');
    QUrl url(Q(target));
    if (url.scheme().size() > 1) {  // a single letter is a drive, not a scheme
        // Web, mail and other non-file addresses are ignored here; a program that wants them must
        // handle OnHotSpotClick.
        if (!url.isLocalFile()) return;
        target = S(url.toLocalFile());
    } else {
        // Decoding comes after the split at '#', so "a%23b.htm" names the file "a#b.htm".
        // toLocalFile() has already decoded the other branch.
        target = S(QUrl::fromPercentEncoding(QByteArray::fromStdString(target)));
    }
    std::string file = target;
    if (!QDir::isAbsolutePath(Q(file)) && !FCurrentFile.empty()) file = ExtractFilePath(FCurrentFile) + file;
    std::string ext = LowerCase(ExtractFileExt(file));
    if (IsPageExt(ext)) {
        // A link to the page on view just scrolls, which keeps the decoded pictures and the search
        // position. Here a missing anchor goes to the top.
        if (!FCurrentFile.empty() && Expanded(file) == FCurrentFile && FileExists(file)) {
            int at = anchor.empty() ? -1 : FBrowser->AnchorPosition(Q(anchor));
            FBrowser->ScrollTo(at < 0 ? 0 : FBrowser->LineTop(at));
            return;
        }
        // The parts go straight to ShowFile, since LoadFromFile would split a file name containing
        // '#' again. Extensions that are neither page nor picture do nothing.
        ShowFile(file, anchor, false);
    } else if (IsPictureExt(ext)) {
        ShowFile(file, std::string(), true);
    }
}

void THTMLViewer::RightClick(int x, int y) {
    THtmlRightClickEvent handler = OnRightClick;
    if (!handler) return;
    THtmlRightClickParams params;
    // The image is borrowed from the browser's cache: it is null when no picture is under the
    // point, and must not be kept beyond the next page load.
    params.Image = ImageAt(x, y);
    params.URL = LinkAt(x, y);
    params.X = x;
    params.Y = y;
    Dispatch([&] { handler(this, params); });
}

// ---------------------------------------------------------------------------------------------
QPrinter* THTMLViewer::Printer() {
    // The system printer is made on first use: setting up printing costs more than starting the program.
    return FPrinter ? FPrinter : &SystemPrinter();
}

namespace {
// The page on view laid out for a printer: pages of Body size whose top left lies at Origin in the
// painter's coordinates (the painter starts at the printable area, the margins at the paper's edge).
struct TPrintLayout {
    // The clone also has the browser as its Qt parent, but this pointer deletes it first, which
    // detaches it from the parent.
    std::unique_ptr<QTextDocument> Doc;
    QSizeF Body;
    QPointF Origin;
    int Pages = 0;
};
}  // namespace

static TPrintLayout LayOutForPrinter(THtmlBrowser& browser, QPrinter& printer, double left, double top,
                                     double right, double bottom) {
    TPrintLayout out;
    // An empty page gives no document and zero pages, so PageCount returns 0 and PrintPages stops
    // before starting a job.
    if (browser.document()->isEmpty()) return out;
    browser.EnsureLayout();  // every picture decoded before the copy asks for them
    const int res = printer.resolution();
    const QPageLayout page = printer.pageLayout();
    const QRect full = page.fullRectPixels(res);
    const QRect paint = printer.fullPage() ? full : page.paintRectPixels(res);
    // Centimetres to printer pixels: 2.54 cm at 600 dots per inch is 600.
    auto px = [res](double cm) { return cm / 2.54 * res; };
    out.Body = QSizeF(full.width() - px(left) - px(right), full.height() - px(top) - px(bottom));
    if (out.Body.width() < 1 || out.Body.height() < 1) throw Exception("The print margins leave no room on the page");
    // Moves the margin from the paper's edge to the painter's origin: a 600-pixel margin on a
    // printer whose printable area starts 100 pixels in gives 500. In full-page mode the two
    // corners coincide and the margin stands.
    out.Origin = QPointF(px(left), px(top)) - QPointF(paint.topLeft() - full.topLeft());
    // The copy's parent is the browser, so its pictures come through our loader too.
    out.Doc.reset(browser.document()->clone(&browser));
    out.Doc->setBaseUrl(browser.document()->baseUrl());
    // The printer must be the paint device before the pages are counted, so that fonts are
    // measured at its resolution and match a Body given in its pixels. The zero document margin
    // keeps Qt from adding to the print margins.
    out.Doc->documentLayout()->setPaintDevice(&printer);
    out.Doc->setDocumentMargin(0);
    out.Doc->setPageSize(out.Body);
    out.Pages = out.Doc->documentLayout()->pageCount();
    return out;
}

int THTMLViewer::PageCount() {
    // Each call clones the document and lays it out anew, so it is worth keeping the result rather
    // than asking in a loop.
    return LayOutForPrinter(*FBrowser, *Printer(), PrintMarginLeft, PrintMarginTop, PrintMarginRight,
                            PrintMarginBottom).Pages;
}

void THTMLViewer::PrintPages(int fromPage, int toPage) {
    QPrinter& printer = *Printer();
    TPrintLayout layout = LayOutForPrinter(*FBrowser, printer, PrintMarginLeft, PrintMarginTop, PrintMarginRight,
                                           PrintMarginBottom);
    // The range is cut to the pages that exist: 0 to 99 of a three-page layout prints 1 to 3. If
    // nothing is left, no print job is begun.
    fromPage = std::max(fromPage, 1);
    toPage = std::min(toPage, layout.Pages);
    if (fromPage > toPage) return;
    QPainter p;
    BeginPrintJob(p, printer);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, ToQColor(ColorToRGB(FDefFontColor)));
    for (int page = fromPage; page <= toPage; ++page) {
        // The job starts on its first page, so a new one is asked for just between pages. A
        // failure there aborts the job before the exception goes on.
        if (page > fromPage) {
            try {
                NextPrintPage(printer);
            } catch (...) {
                AbortPrintJob(p, printer);
                throw;
            }
        }
        // The layout is one tall strip cut into pages: with a body 1000 high, page 3 shows 2000 to
        // 3000 and is drawn shifted up by 2000.
        QRectF view(QPointF(0, (page - 1) * layout.Body.height()), layout.Body);
        p.save();
        p.translate(layout.Origin);
        // The clip is set after moving to Origin but before the shift to the page, so it covers
        // the body area on paper and cuts off text of neighbouring pages. restore() undoes both
        // moves and the clip for the next page.
        p.setClipRect(QRectF(QPointF(0, 0), layout.Body));
        p.translate(0, -view.top());
        ctx.clip = view;
        layout.Doc->documentLayout()->draw(&p, ctx);
        p.restore();
    }
    p.end();
}
