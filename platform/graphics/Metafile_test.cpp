// TMetafile: loading and checking enhanced and Windows metafiles, and playing them onto a canvas.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MetafileTesting.h"
#include "Picture.h"

namespace {

using namespace metafile_testing;

// Builds a Windows metafile, with or without the placeable header.
class Wmf {
public:
    // The placeable header takes 22 bytes and the standard header after it 18. Without the first,
    // a reader has no box or units per inch and must take the size from the window records.
    explicit Wmf(bool placeable = true, TRect box = Rect(0, 0, 100, 100), int inch = 96, int objects = 4) {
        if (placeable) {
            Put32(B, 0x9AC6CDD7);
            Put16(B, 0);
            for (int v : {box.Left, box.Top, box.Right, box.Bottom}) Put16(B, uint32_t(v));
            Put16(B, uint32_t(inch));
            Put32(B, 0);
            uint16_t sum = 0;
            // The checksum is the exclusive or of the ten 16-bit words before it, so it has to be
            // computed after the box and inch are written.
            for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(B[i] | B[i + 1] << 8);
            Put16(B, sum);
        }
        // Offsets inside the standard header count from here: 22 with the placeable header, 0
        // without it.
        Base = B.size();
        for (uint32_t v : {1u, 9u, 0x300u}) Put16(B, v);
        Put32(B, 0);  // size in words
        Put16(B, uint32_t(objects));
        Put32(B, 0);  // largest record
        Put16(B, 0);
    }
    // Parameters as stored, the last one first as the format keeps them.
    size_t Rec(uint16_t fn, std::initializer_list<int> words) {
        Bytes p;
        for (int w : words) Put16(p, uint32_t(w));
        return Raw(fn, p);
    }
    // Sizes are in 16-bit words and include the three words of size and function: one parameter
    // makes a record of 4. An odd payload gets a zero byte so that it fills whole words. The
    // payload starts at the returned offset + 6, which is where tests patch point and character
    // counts.
    size_t Raw(uint16_t fn, Bytes payload) {
        if (payload.size() % 2) payload.push_back(0);
        size_t at = B.size();
        Put32(B, uint32_t(3 + payload.size() / 2));
        Put16(B, fn);
        Append(B, payload);
        return at;
    }
    // Adds the end record, three words long with function 0, to a copy. The total leaves out the
    // placeable header: an otherwise empty file has 18 + 6 bytes after Base, so it says 12 words.
    Bytes Finish() const {
        Bytes b = B;
        Put32(b, 3);
        Put16(b, 0);
        Set32(b, Base + 6, uint32_t((b.size() - Base) / 2));
        return b;
    }

    static int Lo(TColor c) { return c & 0xFFFF; }
    static int Hi(TColor c) { return (c >> 16) & 0xFFFF; }
    // There is no slot number as in Emf::Pen: the player gives a new object the lowest free slot,
    // so callers must count their creations to know what to select.
    void Pen(int style, int width, TColor c) { Rec(0x02FA, {style, width, 0, Lo(c), Hi(c)}); }
    void Brush(int style, TColor c, int hatch = 0) { Rec(0x02FC, {style, Lo(c), Hi(c), hatch}); }
    void Select(int i) { Rec(0x012D, {i}); }
    void Delete(int i) { Rec(0x01F0, {i}); }
    void Rectangle(int l, int t, int r, int b) { Rec(0x041B, {b, r, t, l}); }
    void WindowOrg(int x, int y) { Rec(0x020B, {y, x}); }
    void WindowExt(int x, int y) { Rec(0x020C, {y, x}); }
    // Points are stored x first, in reading order, unlike the reversed parameters of the other
    // shapes.
    size_t Poly(uint16_t fn, const std::vector<TPoint>& pts) {
        Bytes p;
        Put16(p, uint32_t(pts.size()));
        for (TPoint q : pts) Put16(p, uint32_t(q.X)), Put16(p, uint32_t(q.Y));
        return Raw(fn, p);
    }
    size_t TextOut(int x, int y, const std::string& s) {
        Bytes p;
        Put16(p, uint32_t(s.size()));
        p.insert(p.end(), s.begin(), s.end());
        // The position must start on a word: "Press" needs 2 + 5 bytes, so one zero is added
        // before y and x.
        if (p.size() % 2) p.push_back(0);
        Put16(p, uint32_t(y)), Put16(p, uint32_t(x));
        return Raw(0x0521, p);
    }
    size_t StretchDib(int x, int y, int w, int h, const TestDib& d) {
        // The source size is the whole bitmap, with abs() for the negative height of a top-down
        // one.
        int dw = int(Get32(d.Info, 4)), dh = std::abs(int(Get32(d.Info, 8)));
        Bytes p;
        Put32(p, 0x00CC0020);
        Put16(p, 0);  // colours are RGB
        for (int v : {dh, dw, 0, 0, h, w, y, x}) Put16(p, uint32_t(v));
        Append(p, d.Packed());
        return Raw(0x0F43, p);
    }

    Bytes B;
    size_t Base = 0;
};

// Lets EInvalidGraphic through to the caller, so it serves both good files and EXPECT_THROW.
TMetafile LoadBytes(const Bytes& b) {
    TMetafile m;
    TMemoryStream s(b);
    m.LoadFromStream(s);
    return m;
}

Bytes SaveBytes(const TGraphic& g) {
    TMemoryStream s;
    g.SaveToStream(s);
    return s.Data;
}

// An enhanced metafile that uses most of the records the player knows.
Bytes RichEmf() {
    Emf e;
    // Paired with the restore at the end, so the file checks that a saved state is found again at
    // level -1.
    e.Rec(33, {});  // SAVEDC
    e.MapMode(8);
    e.WindowOrg(0, 0);
    // 200 logical units cover 100 device pixels, so each unit is half a pixel and the shapes below
    // can use coordinates up to 200.
    e.WindowExt(200, 200);
    e.ViewportExt(100, 100);
    e.Pen(1, 0, 3, clBlue);
    // The style 0x10000 marks a geometric pen, whose width of 2 is in logical units. The four
    // zeros before it say that there is no pattern bitmap.
    e.Rec(95, {2, 0, 0, 0, 0, 0x10000, 2, 0, clGreen, 0, 0});  // EXTCREATEPEN, geometric solid
    e.Brush(3, 0, clRed);
    e.Brush(4, 2, clNavy, 4);
    e.Select(1);
    e.Select(3);
    e.Rectangle(10, 10, 90, 60);
    e.Rec(42, {100, 20, 180, 80});          // ELLIPSE
    e.Rec(44, {10, 100, 90, 180, 20, 20});  // ROUNDRECT
    e.Select(4);
    // Box first, then the points that give the start and end angles; CHORD and ARC take the same
    // order.
    e.Rec(47, {100, 100, 180, 180, 180, 140, 140, 100});  // PIE
    e.Rec(46, {100, 100, 180, 180, 100, 140, 140, 180});  // CHORD
    e.Rec(45, {20, 20, 60, 60, 60, 40, 20, 40});          // ARC
    e.Select(2);
    e.Poly16(86, {{20, 120}, {80, 130}, {50, 190}});
    e.Poly16(87, {{0, 0}, {199, 199}, {0, 199}});
    // A Bezier record holds a start point and then three points per curve, so four points draw one
    // curve.
    e.Poly16(85, {{10, 190}, {60, 150}, {140, 150}, {190, 190}});
    // The two records after this one and the LINETO begin at the current position, which each of
    // them moves on to its last point.
    e.Rec(27, {5, 5});  // MOVETOEX
    e.Poly16(88, {{30, 5}, {60, 30}, {90, 5}});
    e.Poly16(89, {{100, 5}, {120, 25}});
    e.Rec(54, {150, 10});  // LINETO
    {
        Bytes p(16, 0);
        // Two polygons, six points in total, then the count of each one; the points follow.
        Put32(p, 2), Put32(p, 6), Put32(p, 3), Put32(p, 3);
        for (int v : {130, 130, 190, 130, 160, 190, 140, 140, 180, 140, 160, 180}) Put16(p, uint32_t(v));
        e.Raw(91, p);  // POLYPOLYGON16
    }
    // Four bytes of table index, then a 92-byte font description: height at 4, weight at 20, face
    // name at 32. The bytes left zero also end the name.
    Bytes font(4 + 92, 0);
    Set32(font, 0, 5);
    // A negative height gives the size of the characters themselves, a positive one the height of
    // the whole cell.
    Set32(font, 4, uint32_t(-16));
    Set32(font, 20, 700);
    const char16_t face[] = u"Arial";
    for (size_t i = 0; i < 5; ++i) Set16(font, 32 + 2 * i, face[i]);
    e.Raw(82, font);
    e.Select(5);
    e.Rec(24, {clMaroon});  // SETTEXTCOLOR
    e.Rec(18, {1});         // SETBKMODE transparent
    e.Rec(22, {6 | 24});    // SETTEXTALIGN centre, baseline
    // Option 4 clips the text to the rectangle, and the five spacings replace the font's own
    // advances.
    e.Text(100, 100, u"Mould", 4, Rect(60, 80, 140, 110), {14, 14, 14, 14, 14});
    e.Rec(15, {3, 3, clLime});  // SETPIXELV
    e.StretchDib(150, 150, 40, 40, MakeDib(8, 2, 2, {clRed, clLime, clBlue, clYellow}));
    // The high bit marks a stock object, which is not in the file's table.
    e.Select(0x80000005);  // stock null brush
    // Brush 3 gave way to brush 4 before the pie, so this deletes an object that is not selected.
    e.Rec(40, {3});        // DELETEOBJECT
    e.Rec(34, {-1});       // RESTOREDC
    return e.Finish();
}

Bytes RichWmf() {
    // A box of 1000 units at 1000 units per inch is one inch, which loads as 96 pixels each way.
    Wmf w(true, Rect(0, 0, 1000, 1000), 1000, 6);
    w.Rec(0x0103, {8});  // SETMAPMODE anisotropic
    w.WindowOrg(0, 0);
    w.WindowExt(1000, 1000);
    w.Rec(0x001E, {});  // SAVEDC
    // Creation order fixes the slots: this pen is 0, the brushes are 1 and 2, and the font made
    // further down is 3.
    w.Pen(0, 20, clBlue);
    w.Brush(0, clRed);
    w.Brush(2, clGreen, 5);
    w.Select(0);
    w.Select(1);
    w.Rectangle(100, 100, 500, 400);
    w.Rec(0x0418, {900, 900, 600, 600});                               // ELLIPSE
    // Reversed order: corner height, corner width, bottom, right, top, left. ARC, PIE and CHORD
    // likewise begin with the end point and finish with the box.
    w.Rec(0x061C, {50, 50, 950, 450, 600, 100});                       // ROUNDRECT
    w.Rec(0x0817, {100, 900, 500, 900, 900, 900, 600, 600});           // ARC
    w.Rec(0x081A, {100, 900, 500, 900, 400, 400, 100, 100});           // PIE
    w.Rec(0x0830, {600, 600, 600, 900, 400, 400, 100, 100});           // CHORD
    w.Select(2);
    w.Poly(0x0324, {{100, 600}, {400, 650}, {250, 950}});
    w.Poly(0x0325, {{0, 0}, {999, 999}});
    {
        Bytes p;
        // The number of polygons comes first, then the count of each; there is no total here,
        // unlike in the enhanced record.
        Put16(p, 2), Put16(p, 3), Put16(p, 3);
        for (int v : {600, 100, 900, 100, 750, 400, 650, 150, 850, 150, 750, 350}) Put16(p, uint32_t(v));
        w.Raw(0x0538, p);  // POLYPOLYGON
    }
    w.Rec(0x0214, {50, 50});  // MOVETO
    w.Rec(0x0213, {50, 950});  // LINETO
    // 18 bytes of font fields, then the name in single bytes: five letters and the zero that ends
    // them.
    Bytes font(18 + 6, 0);
    Set16(font, 0, uint32_t(-120));
    Set16(font, 8, 400);
    std::memcpy(font.data() + 18, "Arial", 5);
    w.Raw(0x02FB, font);
    w.Select(3);
    w.Rec(0x0209, {Wmf::Lo(clPurple), Wmf::Hi(clPurple)});  // SETTEXTCOLOR
    w.Rec(0x0102, {1});                                      // SETBKMODE transparent
    w.TextOut(100, 500, "Press");
    // Escape function 15 is a comment: its byte count is 4, and the two zero words are its data.
    // It draws nothing, so a player has to step over it.
    w.Rec(0x0626, {15, 4, 0, 0});  // ESCAPE
    w.Rec(0x041F, {Wmf::Lo(clLime), Wmf::Hi(clLime), 10, 10});  // SETPIXEL
    w.StretchDib(700, 700, 200, 200, MakeDib(24, 2, 2, {clRed, clLime, clBlue, clYellow}));
    // Slot 2 holds the brush selected last, so this deletes an object while it is still in use.
    w.Delete(2);
    w.Rec(0x0127, {-1});  // RESTOREDC
    return w.Finish();
}

}  // namespace

TEST(Metafile, ReadsTheSizeOfEachHeaderKind) {
    // Has no box, so the window extent of 200 x 100 must serve as its size; the nonzero origin
    // checks that it does not enter the size.
    Wmf plain(false);
    plain.WindowOrg(10, 20);
    plain.WindowExt(200, 100);
    plain.Rectangle(10, 20, 50, 60);
    // Frames are in hundredths of a millimetre: 1000 is 10 mm, and 10 / 25.4 * 96 = 37.8 rounds to
    // 38. The offset frame is 3040 - 500 = 2540, one inch or 96 pixels. Bounds include their last
    // pixel, so 0 to 49 is 50 wide. A placeable box is divided by its units per inch: (500 + 100)
    // / 300 is two inches, 192 pixels.
    struct Case {
        const char* Name;
        Bytes Data;
        bool Enhanced;
        int Width, Height;
    } cases[] = {
        // 1000 x 500 hundredths of a millimetre at 96 dpi
        {"emf frame", Emf(Rect(0, 0, 1000, 500)).Finish(), true, 38, 19},
        {"emf frame offset", Emf(Rect(500, 500, 3040, 1770)).Finish(), true, 96, 48},
        {"emf bounds when the frame is empty", Emf(Rect(0, 0, 0, 0), Rect(0, 0, 49, 29)).Finish(), true, 50, 30},
        {"placeable wmf", Wmf(true, Rect(0, 0, 1440, 720), 1440).Finish(), false, 96, 48},
        {"placeable wmf offset box", Wmf(true, Rect(-100, 50, 500, 350), 300).Finish(), false, 192, 96},
        {"plain wmf window", plain.Finish(), false, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMetafile m = LoadBytes(c.Data);
        EXPECT_EQ(m.Enhanced(), c.Enhanced);
        EXPECT_EQ(m.Width(), c.Width);
        EXPECT_EQ(m.Height(), c.Height);
    }
}

TEST(Metafile, LoadsFromTheStreamPositionAndSavesTheBytesAsLoaded) {
    for (const Bytes& file : {RichEmf(), RichWmf()}) {
        // Bytes before and after the file show that loading starts at the stream position and not
        // at 0, and stops at the length the header declares.
        Bytes framed = {'J', 'U', 'N', 'K'};
        Append(framed, file);
        Append(framed, {1, 2, 3});
        TMemoryStream s(framed);
        s.SetPosition(4);
        TMetafile m;
        m.LoadFromStream(s);
        // The three trailing bytes must stay unread, so that a metafile can sit inside a larger
        // stream.
        EXPECT_EQ(s.Position(), int64_t(4 + file.size()));
        // Saving has to give back the file byte for byte, without the bytes around it.
        EXPECT_EQ(SaveBytes(m), file);
    }
}

TEST(Metafile, PictureLoadsBothExtensionsAndSavingAnEmptyOneRaises) {
    TPicture p;
    TMemoryStream s(RichWmf());
    p.LoadFromStream(s, GraphicKindForExtension(".wmf"));
    EXPECT_EQ(p.Width(), 96);
    // A metafile that was never loaded has nothing to write, so saving raises instead of producing
    // an empty file.
    EXPECT_THROW(SaveBytes(TMetafile()), EInvalidGraphic);
}

// Each case damages a good file in one way; every one must raise EInvalidGraphic at load.
TEST(Metafile, RejectsDamagedFiles) {
    // The callback damages the record before Finish() runs, so the totals are computed as for a
    // good file and the damage stays in that record.
    auto emfWith = [](const std::function<void(Emf&)>& add) {
        Emf e;
        add(e);
        return e.Finish();
    };
    auto wmfWith = [](const std::function<void(Wmf&)>& add, bool placeable = true) {
        Wmf w(placeable);
        add(w);
        return w.Finish();
    };
    // Takes the file by value, so the shared good files below stay intact from case to case.
    auto changed = [](Bytes b, size_t at, uint32_t v, int width = 4) {
        if (width == 4)
            Set32(b, at, v);
        else
            Set16(b, at, v);
        return b;
    };
    const Bytes emf = Emf().Finish();
    const Bytes wmf = Wmf().Finish();
    Bytes emfNoEof(emf.begin(), emf.end() - 20);
    // The shorter length is written back, so the file is not refused just for claiming more bytes
    // than the stream has.
    Set32(emfNoEof, 48, uint32_t(emfNoEof.size()));
    Bytes wmfNoEof(wmf.begin(), wmf.end() - 6);
    // The words are counted after the 22-byte placeable header: 40 - 22 = 18 bytes, so 9 words.
    Set32(wmfNoEof, 22 + 6, uint32_t((wmfNoEof.size() - 22) / 2));
    Bytes bigDib = MakeDib(24, 2, 2, {clRed, clRed, clRed, clRed}).Info;

    // Offsets for reading the cases: an enhanced header has its size at 4, signature at 40 and
    // length at 48, and a record has its size at + 4. A Windows header starts at 22 here, with its
    // own size at + 2 and the file length in words at + 6; a record's size is its first field. A
    // byte count written into that length, as in "wmf longer than the stream", therefore claims
    // twice the bytes.
    struct Case {
        const char* Name;
        Bytes Data;
    } cases[] = {
        {"empty stream", {}},
        {"three bytes", {1, 0, 0}},
        {"unknown signature", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"emf header cut short", Bytes(emf.begin(), emf.begin() + 60)},
        {"emf without its signature", changed(emf, 40, 0x12345678)},
        {"emf longer than the stream", changed(emf, 48, uint32_t(emf.size() + 4))},
        {"emf header size below the minimum", changed(emf, 4, 80)},
        {"emf without an end record", emfNoEof},
        {"emf record size zero", emfWith([](Emf& e) { Set32(e.B, e.Rec(17, {1}) + 4, 0); })},
        {"emf record size not aligned", emfWith([](Emf& e) { Set32(e.B, e.Rec(17, {1, 0}) + 4, 14); })},
        {"emf record past the end", emfWith([](Emf& e) { Set32(e.B, e.Rec(17, {1}) + 4, 4000); })},
        {"emf record below its minimum", emfWith([](Emf& e) { e.Rec(43, {1, 2, 3}); })},
        {"emf point count past its record",
         emfWith([](Emf& e) { Set32(e.B, e.Poly16(86, {{1, 1}, {5, 5}, {1, 5}}) + 24, 4); })},
        {"emf huge point count",
         emfWith([](Emf& e) { Set32(e.B, e.Poly16(87, {{1, 1}, {5, 5}}) + 24, 0x40000000); })},
        {"emf polygon counts not adding up", emfWith([](Emf& e) {
             Bytes p(16, 0);
             // Two polygons with a declared total of 2, but counts of 3 and 2, which make 5. The
             // 24 bytes that follow have room for five 16-bit points, so the mismatch is the one
             // thing to catch.
             Put32(p, 2), Put32(p, 3), Put32(p, 2), Put32(p, 2);
             for (int i = 0; i < 6; ++i) Put32(p, 1);
             e.Raw(91, p);
         })},
        {"emf restore without a save", emfWith([](Emf& e) { e.Rec(34, {-1}); })},
        {"emf restore deeper than saved", emfWith([](Emf& e) { e.Rec(33, {}), e.Rec(34, {-2}); })},
        {"emf restore of level zero", emfWith([](Emf& e) { e.Rec(33, {}), e.Rec(34, {0}); })},
        {"emf text past its record", emfWith([](Emf& e) { Set32(e.B, e.Text(1, 1, u"abc") + 8 + 36, 50); })},
        {"emf text spacing past its record",
         emfWith([](Emf& e) { Set32(e.B, e.Text(1, 1, u"ab", 0, {}, {5, 5}) + 8 + 64, 200); })},
        {"emf bitmap pixels missing", emfWith([](Emf& e) {
             size_t at = e.StretchDib(0, 0, 10, 10, MakeDib(24, 2, 2, {clRed, clRed, clRed, clRed}));
             // Two rows of 8 bytes need 16 bytes of pixels; the record now admits to 4.
             Set32(e.B, at + 60, 4);  // cbBits
         })},
        {"emf bitmap header outside its record", emfWith([](Emf& e) {
             size_t at = e.StretchDib(0, 0, 10, 10, MakeDib(8, 2, 2, {clRed, clRed, clRed, clRed}));
             // An offset this near the top wraps in 32-bit arithmetic: 0xFFFFFFF0 plus the 44
             // bytes of header and colour is 28, which would look as if it lay inside the record.
             Set32(e.B, at + 48, 0xFFFFFFF0);  // offBmi
         })},
        {"emf bitmap without width", emfWith([](Emf& e) {
             size_t at = e.StretchDib(0, 0, 10, 10, MakeDib(24, 2, 2, {clRed, clRed, clRed, clRed}));
             // The bitmap header starts at + 80, with its width at 4, height at 8 and depth at 14.
             Set32(e.B, at + 80 + 4, 0);
         })},
        {"emf bitmap too large", emfWith([](Emf& e) {
             size_t at = e.StretchDib(0, 0, 10, 10, MakeDib(24, 2, 2, {clRed, clRed, clRed, clRed}));
             // 65536 x 65536 pixels: the product alone is 2 to the 32nd, which becomes 0 in 32
             // bits, so a size check has to use a wider type.
             Set32(e.B, at + 80 + 4, 0x10000), Set32(e.B, at + 80 + 8, 0x10000);
         })},
        {"emf bitmap of an unknown depth", emfWith([](Emf& e) {
             size_t at = e.StretchDib(0, 0, 10, 10, MakeDib(24, 2, 2, {clRed, clRed, clRed, clRed}));
             Set16(e.B, at + 80 + 14, 12);
         })},
        {"emf frame too large", Emf(Rect(0, 0, 0x7FFFFFFF, 1000)).Finish()},
        {"wmf header of the wrong size", changed(wmf, 22 + 2, 10, 2)},
        {"wmf longer than the stream", changed(wmf, 22 + 6, uint32_t(wmf.size()))},
        {"wmf without an end record", wmfNoEof},
        {"wmf record size below three words", wmfWith([](Wmf& w) { Set32(w.B, w.Rec(0x0103, {8}), 2); })},
        {"wmf record past the end", wmfWith([](Wmf& w) { Set32(w.B, w.Rec(0x0103, {8}), 500); })},
        {"wmf record below its minimum", wmfWith([](Wmf& w) { w.Rec(0x041B, {1, 2}); })},
        {"wmf point count past its record",
         wmfWith([](Wmf& w) { Set16(w.B, w.Poly(0x0324, {{1, 1}, {5, 5}, {1, 5}}) + 6, 9); })},
        {"wmf negative point count",
         wmfWith([](Wmf& w) { Set16(w.B, w.Poly(0x0325, {{1, 1}, {5, 5}}) + 6, 0xFFFF); })},
        {"wmf polypolygon points missing", wmfWith([](Wmf& w) {
             Bytes p;
             // One polygon that claims 40 points, followed by a single one.
             Put16(p, 1), Put16(p, 40), Put16(p, 1), Put16(p, 1);
             w.Raw(0x0538, p);
         })},
        {"wmf text past its record", wmfWith([](Wmf& w) { Set16(w.B, w.TextOut(1, 1, "ab") + 6, 300); })},
        {"wmf restore without a save", wmfWith([](Wmf& w) { w.Rec(0x0127, {-1}); })},
        {"wmf bitmap pixels missing", wmfWith([&](Wmf& w) {
             w.Raw(0x0F43, [&] {
                 // The 22 zero bytes stand where the raster operation, colour usage and rectangles
                 // go.
                 Bytes p(22, 0);
                 Append(p, bigDib);  // a header and no pixels
                 return p;
             }());
         })},
        {"placeable without units per inch", Wmf(true, Rect(0, 0, 100, 100), 0).Finish()},
        {"placeable with an empty box", Wmf(true, Rect(0, 0, 0, 100)).Finish()},
        {"placeable box too large", Wmf(true, Rect(-30000, 0, 30000, 100), 1).Finish()},
        {"plain wmf without a window extent", Wmf(false).Finish()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new object for each case, so no earlier load can affect the outcome.
        TMetafile m;
        TMemoryStream s(c.Data);
        EXPECT_THROW(m.LoadFromStream(s), EInvalidGraphic);
    }
}

TEST(Metafile, FailedLoadLeavesThePictureAsItWas) {
    const Bytes good = RichEmf();
    TMetafile m = LoadBytes(good);
    Bytes bad = good;
    // Clears the signature and leaves the length and the records as they were.
    Set32(bad, 40, 0);
    TMemoryStream s(bad);
    EXPECT_THROW(m.LoadFromStream(s), EInvalidGraphic);
    // The kind, the size and the bytes must still be those of the first load, so a load may
    // replace them only once the new file has passed its checks.
    EXPECT_TRUE(m.Enhanced());
    EXPECT_EQ(m.Width(), 38);
    EXPECT_EQ(SaveBytes(m), good);
}

TEST(Metafile, EveryTruncationRaises) {
    for (const Bytes& file : {RichEmf(), RichWmf()})
        for (size_t n = 0; n < file.size(); ++n) {
            Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(n));
            TMetafile m;
            TMemoryStream s(cut);
            EXPECT_THROW(m.LoadFromStream(s), EInvalidGraphic) << "length " << n;
        }
}

// Any single damaged byte either loads and draws or raises EInvalidGraphic; the sanitizer
// build checks that nothing is read outside the data on the way.
TEST(Metafile, DamagedBytesLoadAndDrawSafelyOrRaise) {
    // One bitmap serves the whole run; its pixels are not checked, since the drawing just has to
    // finish.
    TBitmap target(64, 64);
    for (const Bytes& file : {RichEmf(), RichWmf()})
        for (size_t at = 0; at < file.size(); ++at)
            for (uint8_t v : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x80), uint8_t(file[at] + 1)}) {
                // Starts again from the good file, so a single byte differs at a time. The fourth
                // value is one more than the original and wraps from 0xFF to 0, which gives small
                // errors in counts and sizes.
                Bytes damaged = file;
                damaged[at] = v;
                TMetafile m;
                TMemoryStream s(damaged);
                try {
                    m.LoadFromStream(s);
                } catch (const EInvalidGraphic&) {
                    // A refusal is a fine outcome. Any other exception escapes and fails the test.
                    continue;
                }
                m.Draw(*target.Canvas(), Rect(0, 0, 64, 64));
            }
}

namespace {

// Loading is part of playing, so a file refused by mistake shows up as an exception in the play
// tests.
void Play(const Bytes& file, TBitmap& target, const TRect& dest) { LoadBytes(file).Draw(*target.Canvas(), dest); }

// Walks the size of a, so b must be at least as large.
int Differences(const TBitmap& a, const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.ScanLine(y)[x] != b.ScanLine(y)[x];
    return n;
}

// Counts pixels that differ from white, the colour a new bitmap is expected to have.
int NonWhite(const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.ScanLine(y)[x] != ColorToPixel(clWhite);
    return n;
}

// Sets the style as well, so that nothing depends on what the canvas had before.
void UsePen(TCanvas& c, TColor color, int width = 1) {
    c.Pen.Color = color;
    c.Pen.Width = width;
    c.Pen.Style = psSolid;
}

// A case plays a metafile into one bitmap and draws what it should look like into another.
struct PlayCase {
    const char* Name;
    Bytes File;
    TRect Dest;
    // Works in pixels of the bitmap, so the expected coordinates already include the mapping and
    // the scale of Dest.
    std::function<void(TCanvas&)> Expected;
};

void CheckPlayCases(const std::vector<PlayCase>& cases) {
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // At 120 pixels the bitmaps are larger than the usual 100 x 100 dest, so stray drawing
        // just beyond its edge is compared too.
        TBitmap played(120, 120), drawn(120, 120);
        Play(c.File, played, c.Dest);
        c.Expected(*drawn.Canvas());
        // Guards the comparison: two blank bitmaps would also match.
        EXPECT_GT(NonWhite(drawn), 0);
        EXPECT_EQ(Differences(played, drawn), 0);
    }
}

Bytes EmfWith(const std::function<void(Emf&)>& add) {
    Emf e;
    add(e);
    return e.Finish();
}

// Frame of 100 x 100 reference pixels: MM_TEXT coordinates are dest pixels at dest (0, 0, 100, 100).
void RedOnBlue(Emf& e) {
    // Takes table indices 1 and 2, so cases that add objects start at 3. Width 0 is a pen one
    // pixel wide at whatever scale.
    e.Pen(1, 0, 0, clBlue);
    e.Brush(2, 0, clRed);
    e.Select(1);
    e.Select(2);
}

// The canvas side of the same setup; width is given in pixels after scaling, such as 6 for a pen
// of 3 drawn at double size.
void RedOnBlue(TCanvas& c, int width = 1) {
    UsePen(c, clBlue, width);
    c.Brush.SetColor(clRed);
}

}  // namespace

TEST(MetafilePlay, EnhancedShapesLandWhereTheCanvasDrawsThem) {
    // Played at three places. At dest (30, 20, 130, 120) the scale is still 1, so the corner (10,
    // 10) lands on (40, 30); at 200 x 200 it lands on (20, 20).
    const Bytes rect = EmfWith([](Emf& e) { RedOnBlue(e), e.Rectangle(10, 10, 50, 40); });
    CheckPlayCases({
        {"rectangle at its own size", rect, Rect(0, 0, 100, 100),
         [](TCanvas& c) { RedOnBlue(c), c.Rectangle(10, 10, 50, 40); }},
        {"rectangle doubled", rect, Rect(0, 0, 200, 200), [](TCanvas& c) { RedOnBlue(c), c.Rectangle(20, 20, 100, 80); }},
        {"rectangle moved", rect, Rect(30, 20, 130, 120), [](TCanvas& c) { RedOnBlue(c), c.Rectangle(40, 30, 80, 60); }},
        {"wide pen scales with the picture",
         EmfWith([](Emf& e) { RedOnBlue(e), e.Pen(3, 0, 3, clBlue), e.Select(3), e.Rectangle(10, 10, 50, 40); }),
         Rect(0, 0, 200, 200), [](TCanvas& c) { RedOnBlue(c, 6), c.Rectangle(20, 20, 100, 80); }},
        {"thin pen stays one pixel when shrunk",
         EmfWith([](Emf& e) { RedOnBlue(e), e.Pen(3, 0, 1, clBlue), e.Select(3), e.Rectangle(20, 20, 100, 80); }),
         Rect(0, 0, 50, 50), [](TCanvas& c) { RedOnBlue(c), c.Rectangle(10, 10, 50, 40); }},
        {"polygon", EmfWith([](Emf& e) { RedOnBlue(e), e.Poly16(86, {{10, 10}, {90, 20}, {40, 80}}); }),
         Rect(0, 0, 100, 100),
         [](TCanvas& c) {
             RedOnBlue(c);
             TPoint p[] = {{10, 10}, {90, 20}, {40, 80}};
             c.Polygon(p, 3);
         }},
        {"polypolygon with a hole", EmfWith([](Emf& e) {
             RedOnBlue(e);
             Bytes p(16, 0);
             Put32(p, 2), Put32(p, 8), Put32(p, 4), Put32(p, 4);
             // Both squares run the same way round, so the inner one is a hole under the alternate
             // fill rule, while the winding rule would fill it.
             for (int v : {10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70}) Put16(p, uint32_t(v));
             e.Raw(91, p);
         }),
         Rect(0, 0, 100, 100),
         [](TCanvas& c) {
             RedOnBlue(c);
             TPoint p[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {30, 30}, {70, 30}, {70, 70}, {30, 70}};
             int n[] = {4, 4};
             c.PolyPolygon(p, n, 2);
         }},
        {"ellipse", EmfWith([](Emf& e) { RedOnBlue(e), e.Rec(42, {20, 20, 80, 60}); }), Rect(0, 0, 100, 100),
         [](TCanvas& c) { RedOnBlue(c), c.Ellipse(20, 20, 80, 60); }},
        {"round rectangle", EmfWith([](Emf& e) { RedOnBlue(e), e.Rec(44, {10, 10, 90, 70, 20, 30}); }),
         Rect(0, 0, 100, 100), [](TCanvas& c) { RedOnBlue(c), c.RoundRect(10, 10, 90, 70, 20, 30); }},
        {"pie, chord and arc", EmfWith([](Emf& e) {
             RedOnBlue(e);
             e.Rec(47, {10, 10, 60, 60, 60, 35, 35, 10});
             // This box and the arc's run to 110, beyond the dest edge at 100, so the match also
             // requires that the player does not cut drawing off there.
             e.Rec(46, {50, 50, 110, 100, 110, 75, 50, 75});
             e.Rec(45, {10, 60, 50, 110, 10, 85, 50, 85});
         }),
         Rect(0, 0, 100, 100),
         [](TCanvas& c) {
             RedOnBlue(c);
             c.Pie(10, 10, 60, 60, 60, 35, 35, 10);
             c.Chord(50, 50, 110, 100, 110, 75, 50, 75);
             c.Arc(10, 60, 50, 110, 10, 85, 50, 85);
         }},
        {"lines from the current position", EmfWith([](Emf& e) {
             RedOnBlue(e);
             e.Rec(27, {5, 5});
             e.Rec(54, {60, 30});
             // Has no start point of its own: it goes on from (60, 30), where the LINETO ended,
             // which is why the expected polyline begins there.
             e.Poly16(89, {{90, 90}, {10, 80}});
             // Brings its own first point and must not be joined to the position (10, 80) left by
             // the record before it.
             e.Poly16(87, {{20, 10}, {30, 60}, {50, 50}});
         }),
         Rect(0, 0, 100, 100),
         [](TCanvas& c) {
             RedOnBlue(c);
             c.MoveTo(5, 5);
             c.LineTo(60, 30);
             TPoint to[] = {{60, 30}, {90, 90}, {10, 80}};
             c.Polyline(to, 3);
             TPoint p[] = {{20, 10}, {30, 60}, {50, 50}};
             c.Polyline(p, 3);
         }},
        {"straight bezier is a line", EmfWith([](Emf& e) {
             // With all four points at y = 50 the curve is a straight run from 10 to 90, so it can
             // be compared with a plain line.
             RedOnBlue(e), e.Poly16(85, {{10, 50}, {30, 50}, {60, 50}, {90, 50}});
         }),
         Rect(0, 0, 100, 100),
         [](TCanvas& c) {
             RedOnBlue(c);
             c.MoveTo(10, 50);
             c.LineTo(90, 50);
         }},
        {"stock null brush and white pen", EmfWith([](Emf& e) {
             RedOnBlue(e), e.Select(0x80000005), e.Rectangle(10, 10, 50, 40);
             // Stock objects 6 and 4 are the white pen and the black brush. The white outline is
             // invisible against the background but still covers the edge of the black fill.
             e.Select(0x80000006), e.Select(0x80000004), e.Rectangle(60, 60, 90, 90);
         }),
         Rect(0, 0, 100, 100),
         [](TCanvas& c) {
             RedOnBlue(c);
             c.Brush.Style = bsClear;
             c.Rectangle(10, 10, 50, 40);
             UsePen(c, clWhite);
             c.Brush.SetColor(clBlack);
             c.Rectangle(60, 60, 90, 90);
         }},
        {"restore brings back the saved brush", EmfWith([](Emf& e) {
             RedOnBlue(e), e.Rec(33, {}), e.Brush(3, 0, clGreen), e.Select(3), e.Rectangle(10, 10, 40, 40);
             // No brush is selected after the restore, so the second rectangle is red only if the
             // saved selection came back.
             e.Rec(34, {-1}), e.Rectangle(50, 50, 90, 90);
         }),
         Rect(0, 0, 100, 100),
         [](TCanvas& c) {
             RedOnBlue(c);
             c.Brush.SetColor(clGreen);
             c.Rectangle(10, 10, 40, 40);
             c.Brush.SetColor(clRed);
             c.Rectangle(50, 50, 90, 90);
         }},
        {"bad object indices are ignored", EmfWith([](Emf& e) {
             // The table has 8 slots: 99 and 500 lie outside it, and 7 is inside but empty. None
             // of these records may change the selection or raise an error.
             RedOnBlue(e), e.Brush(99, 0, clGreen), e.Select(99), e.Select(7), e.Rec(40, {500});
             e.Rectangle(10, 10, 50, 40);
         }),
         Rect(0, 0, 100, 100), [](TCanvas& c) { RedOnBlue(c), c.Rectangle(10, 10, 50, 40); }},
        {"deleted object is no longer selectable", EmfWith([](Emf& e) {
             // Selecting the deleted index has to leave brush 2 in place, hence the red fill.
             RedOnBlue(e), e.Brush(3, 0, clGreen), e.Rec(40, {3}), e.Select(3), e.Rectangle(10, 10, 50, 40);
         }),
         Rect(0, 0, 100, 100), [](TCanvas& c) { RedOnBlue(c), c.Rectangle(10, 10, 50, 40); }},
        {"xor pen drawn twice leaves only the once-drawn line", EmfWith([](Emf& e) {
             // Mode 7 combines the pen with the screen by exclusive or, so drawing the same line
             // twice restores the background.
             RedOnBlue(e), e.Rec(20, {7});
             e.Rec(27, {10, 10}), e.Rec(54, {90, 90});
             e.Rec(27, {10, 10}), e.Rec(54, {90, 90});
             // Mode 13 is the normal overwriting pen. Without it the last line would be drawn in
             // xor and come out in another colour.
             e.Rec(20, {13}), e.Rec(27, {10, 90}), e.Rec(54, {90, 10});
         }),
         Rect(0, 0, 100, 100),
         [](TCanvas& c) {
             RedOnBlue(c);
             c.MoveTo(10, 90);
             c.LineTo(90, 10);
         }},
        {"pixel", EmfWith([](Emf& e) { e.Rec(15, {7, 9, clLime}); }), Rect(0, 0, 100, 100),
         [](TCanvas& c) { c.SetPixel(7, 9, clLime); }},
    });
}

TEST(MetafilePlay, WindowAndViewportMapLogicalUnits) {
    // setup runs before the rectangle, because a mapping applies to the records that follow it.
    auto mapped = [](const std::function<void(Emf&)>& setup, TRect logical) {
        return EmfWith([&](Emf& e) {
            RedOnBlue(e);
            setup(e);
            e.Rectangle(logical.Left, logical.Top, logical.Right, logical.Bottom);
        });
    };
    // r is captured by value, since the returned function runs after this call has ended.
    auto expect = [](TRect r) { return [r](TCanvas& c) { RedOnBlue(c), c.Rectangle(r); }; };
    const TRect dest = Rect(0, 0, 100, 100);
    // Worked values: 100 units of 1000 over 100 pixels give x = 10, and over 50 pixels y = 5. The
    // isotropic mode uses 0.05 both ways, so 900 becomes 45. Origins give (100 - 100) + 50 = 50.
    // With a window extent of -100 and the viewport origin at 100, y = 10 lands on 90 and y = 40
    // on 60. In the metric modes y runs upwards, so 100 hundredths are 1 mm or 10 pixels, and y =
    // -100 is 10 down. The last case halves twice: 20 to 10 to 5.
    CheckPlayCases({
        {"anisotropic scales each axis",
         mapped([](Emf& e) { e.MapMode(8), e.WindowExt(1000, 1000), e.ViewportExt(100, 50); },
                Rect(100, 100, 900, 900)),
         dest, expect(Rect(10, 5, 90, 45))},
        {"isotropic takes the smaller scale",
         mapped([](Emf& e) { e.MapMode(7), e.WindowExt(1000, 1000), e.ViewportExt(100, 50); },
                Rect(100, 100, 900, 900)),
         dest, expect(Rect(5, 5, 45, 45))},
        {"origins move the picture", mapped([](Emf& e) { e.MapMode(8), e.WindowOrg(100, 100), e.ViewportOrg(50, 50); },
                                           Rect(100, 100, 120, 130)),
         dest, expect(Rect(50, 50, 70, 80))},
        {"negative extent turns y upwards",
         mapped([](Emf& e) { e.MapMode(8), e.WindowExt(100, -100), e.ViewportExt(100, 100), e.ViewportOrg(0, 100); },
                Rect(10, 10, 50, 40)),
         dest, expect(Rect(10, 60, 50, 90))},
        // The reference device has 10 pixels per millimetre.
        {"hundredths of a millimetre", mapped([](Emf& e) { e.MapMode(3); }, Rect(100, -100, 500, -400)), dest,
         expect(Rect(10, 10, 50, 40))},
        {"tenths of a millimetre", mapped([](Emf& e) { e.MapMode(2); }, Rect(10, -10, 50, -40)), dest,
         expect(Rect(10, 10, 50, 40))},
        {"text mode ignores extents",
         mapped([](Emf& e) { e.MapMode(8), e.WindowExt(10, 10), e.MapMode(1), e.WindowExt(1000, 1000); },
                Rect(10, 10, 50, 40)),
         dest, expect(Rect(10, 10, 50, 40))},
        {"mapping onto a scaled dest", mapped([](Emf& e) { e.MapMode(8), e.WindowExt(200, 200), e.ViewportExt(100, 100); },
                                              Rect(20, 20, 100, 80)),
         Rect(0, 0, 50, 50), expect(Rect(5, 5, 25, 20))},
    });
}

TEST(MetafilePlay, WindowsMetafileShapesAndObjectTable) {
    // 1000 units over an inch box drawn into 100 pixels: one unit is a tenth of a pixel.
    auto wmfWith = [](const std::function<void(Wmf&)>& add) {
        Wmf w(true, Rect(0, 0, 1000, 1000), 1000, 4);
        add(w);
        return w.Finish();
    };
    const TRect dest = Rect(0, 0, 100, 100);
    Wmf plain(false);
    // Serves as both size and mapping: 200 x 100 units drawn into 100 x 50 pixels, so x = 20 lands
    // on 10 and y = 60 on 30.
    plain.WindowExt(200, 100);
    plain.Brush(0, clRed);
    plain.Select(0);
    plain.Rectangle(20, 20, 100, 60);
    CheckPlayCases({
        {"rectangle", wmfWith([](Wmf& w) {
             // The pen takes slot 0 and the brush slot 1, in the order they are made.
             w.Pen(0, 0, clBlue), w.Brush(0, clRed), w.Select(0), w.Select(1), w.Rectangle(100, 100, 500, 400);
         }),
         dest, [](TCanvas& c) { RedOnBlue(c), c.Rectangle(10, 10, 50, 40); }},
        {"polygon and ellipse", wmfWith([](Wmf& w) {
             w.Pen(0, 0, clBlue), w.Brush(0, clRed), w.Select(0), w.Select(1);
             w.Poly(0x0324, {{100, 100}, {900, 200}, {400, 800}});
             // Bottom and right come first: this is the box from (600, 600) to (950, 950).
             w.Rec(0x0418, {950, 950, 600, 600});
         }),
         dest,
         [](TCanvas& c) {
             RedOnBlue(c);
             TPoint p[] = {{10, 10}, {90, 20}, {40, 80}};
             c.Polygon(p, 3);
             c.Ellipse(60, 60, 95, 95);
         }},
        {"a new object takes the lowest free slot", wmfWith([](Wmf& w) {
             w.Pen(0, 0, clBlue);   // slot 0
             w.Brush(0, clRed);     // slot 1
             w.Delete(0);
             w.Brush(0, clGreen);   // slot 0 again
             // Slot 1 is the red brush and slot 0 the green one that replaced the pen. If the new
             // brush had gone into slot 2, selecting 0 would find nothing and the fill would stay
             // red.
             w.Select(1), w.Select(0), w.Rectangle(100, 100, 500, 400);
         }),
         dest,
         [](TCanvas& c) {
             // The blue pen was deleted before it was ever selected, so the outline is drawn with
             // the default black pen.
             UsePen(c, clBlack);
             c.Brush.SetColor(clGreen);
             c.Rectangle(10, 10, 50, 40);
         }},
        {"a full table drops the object", wmfWith([](Wmf& w) {
             // Four slots take red, lime, blue and yellow; green finds no room and must neither
             // replace one of them nor raise an error.
             for (TColor k : {clRed, clLime, clBlue, clYellow, clGreen}) w.Brush(0, k);
             // Slot 4 does not exist, so the second selection is ignored and yellow stays.
             w.Select(3), w.Select(4), w.Rectangle(100, 100, 500, 400);
         }),
         dest,
         [](TCanvas& c) {
             UsePen(c, clBlack);
             c.Brush.SetColor(clYellow);
             c.Rectangle(10, 10, 50, 40);
         }},
        {"window origin and extent", wmfWith([](Wmf& w) {
             // The window now covers 500 units from 500 on, drawn into 100 pixels: 600 lands on
             // (600 - 500) / 5 = 20 and 900 on 80.
             w.Brush(0, clRed), w.Select(0), w.WindowOrg(500, 500), w.WindowExt(500, 500);
             w.Rectangle(600, 600, 900, 900);
         }),
         dest,
         [](TCanvas& c) {
             UsePen(c, clBlack);
             c.Brush.SetColor(clRed);
             c.Rectangle(20, 20, 80, 80);
         }},
        {"without a placeable header the window is the frame", plain.Finish(), Rect(0, 0, 100, 50),
         [](TCanvas& c) {
             UsePen(c, clBlack);
             c.Brush.SetColor(clRed);
             c.Rectangle(10, 10, 50, 30);
         }},
    });
}

TEST(MetafilePlay, TextIsDrawnAsTheCanvasDrawsIt) {
    // Makes the font at index 6, selects it and sets blue text, so cases just add the mode, the
    // alignment and the string. The height is in logical units and scales with the picture.
    auto font = [](Emf& e, int height, int weight = 400) {
        Bytes f(4 + 92, 0);
        Set32(f, 0, 6);
        Set32(f, 4, uint32_t(height));
        Set32(f, 20, uint32_t(weight));
        const char16_t face[] = u"Arial";
        for (size_t i = 0; i < 5; ++i) Set16(f, 32 + 2 * i, face[i]);
        e.Raw(82, f);
        e.Select(6);
        e.Rec(24, {clBlue});  // text colour
    };
    auto canvasFont = [](TCanvas& c, int height, int style = 0) {
        c.Font.Name = "Arial";
        c.Font.SetHeight(height);
        c.Font.Style = style;
        c.Font.Color = clBlue;
    };
    Wmf wmf(true, Rect(0, 0, 1000, 1000), 1000);
    {
        Bytes f(18 + 6, 0);
        // A tenth of a pixel per unit turns 160 into the 16 pixels of the expected font, and (100,
        // 200) into (10, 20).
        Set16(f, 0, uint32_t(-160));
        Set16(f, 8, 400);
        std::memcpy(f.data() + 18, "Arial", 5);
        wmf.Raw(0x02FB, f);
        wmf.Select(0);
        wmf.Rec(0x0102, {1});
        wmf.TextOut(100, 200, "Cavity");
    }
    CheckPlayCases({
        {"transparent text", EmfWith([&](Emf& e) { font(e, -16), e.Rec(18, {1}), e.Text(10, 20, u"Hello"); }),
         Rect(0, 0, 100, 100),
         [&](TCanvas& c) {
             canvasFont(c, -16);
             c.Brush.Style = bsClear;
             c.TextOut(10, 20, "Hello");
         }},
        {"opaque text on the background colour, bold and scaled", EmfWith([&](Emf& e) {
             // No background mode is set, so the opaque default applies and the yellow fills the
             // text cell. The dest doubles the height of 8 to 16 and (5, 10) to (10, 20).
             font(e, -8, 700), e.Rec(25, {clYellow}), e.Text(5, 10, u"Mould");
         }),
         Rect(0, 0, 200, 200),
         [&](TCanvas& c) {
             canvasFont(c, -16, fsBold);
             c.Brush.SetColor(clYellow);
             c.TextOut(10, 20, "Mould");
         }},
        {"centred on the baseline", EmfWith([&](Emf& e) { font(e, -16), e.Rec(18, {1}), e.Rec(22, {6 | 24}), e.Text(60, 50, u"Die"); }),
         Rect(0, 0, 100, 100),
         [&](TCanvas& c) {
             canvasFont(c, -16);
             c.Brush.Style = bsClear;
             // Centring moves the text left by half its width, and baseline alignment moves it up
             // by the ascent, since TextOut takes the top left corner.
             c.TextOut(60 - c.TextWidth("Die") / 2, 50 - c.TextMetrics().Ascent, "Die");
         }},
        {"right and bottom aligned", EmfWith([&](Emf& e) { font(e, -16), e.Rec(18, {1}), e.Rec(22, {2 | 8}), e.Text(90, 90, u"Ram"); }),
         Rect(0, 0, 100, 100),
         [&](TCanvas& c) {
             canvasFont(c, -16);
             c.Brush.Style = bsClear;
             // Right and bottom alignment subtract the full width and the full height of the cell.
             c.TextOut(90 - c.TextWidth("Ram"), 90 - c.TextMetrics().Height, "Ram");
         }},
        {"characters placed by their spacing", EmfWith([&](Emf& e) {
             // At double size A starts at 10, B at 10 + 2 * 10 = 30 and C at 30 + 2 * 12 = 54. The
             // last spacing of 5 has nothing after it to move.
             font(e, -8), e.Rec(18, {1}), e.Text(5, 15, u"ABC", 0, {}, {10, 12, 5});
         }),
         Rect(0, 0, 200, 200),
         [&](TCanvas& c) {
             canvasFont(c, -16);
             c.Brush.Style = bsClear;
             c.TextOut(10, 30, "A");
             c.TextOut(30, 30, "B");
             c.TextOut(54, 30, "C");
         }},
        {"opaque box behind the text", EmfWith([&](Emf& e) {
             // Option 2 fills the rectangle with the background colour even though the background
             // mode is transparent, which applies to the text cells.
             font(e, -16), e.Rec(18, {1}), e.Rec(25, {clSilver}), e.Text(10, 30, u"Gate", 2, Rect(5, 25, 95, 55));
         }),
         Rect(0, 0, 100, 100),
         [&](TCanvas& c) {
             c.Brush.SetColor(clSilver);
             c.FillRect(5, 25, 95, 55);
             canvasFont(c, -16);
             c.Brush.Style = bsClear;
             c.TextOut(10, 30, "Gate");
         }},
        {"windows metafile text", wmf.Finish(), Rect(0, 0, 100, 100),
         [&](TCanvas& c) {
             c.Font.Name = "Arial";
             c.Font.SetHeight(-16);
             // The file sets no text colour, so the default black is expected.
             c.Font.Color = clBlack;
             c.Brush.Style = bsClear;
             c.TextOut(10, 20, "Cavity");
         }},
    });
}

TEST(MetafilePlay, BitmapRecordsDecodeEachDepth) {
    const std::vector<TColor> four = {clRed, clLime, clBlue, clYellow};
    // One bit allows two colours. Placing them on the diagonal makes swapped rows or columns show.
    const std::vector<TColor> two = {clRed, clNavy, clNavy, clRed};
    struct Case {
        const char* Name;
        TestDib Dib;
        std::vector<TColor> Colors;
        // Defaults to false, so the cases that leave it out go into an enhanced metafile.
        bool Windows = false;
    } cases[] = {
        {"1 bit", MakeDib(1, 2, 2, two), two},
        {"4 bits", MakeDib(4, 2, 2, four), four},
        {"8 bits", MakeDib(8, 2, 2, four), four},
        {"24 bits", MakeDib(24, 2, 2, four), four},
        {"32 bits", MakeDib(32, 2, 2, four), four},
        {"24 bits top down", MakeDib(24, 2, 2, four, true), four},
        {"8 bits in a windows metafile", MakeDib(8, 2, 2, four), four, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Bytes file;
        if (c.Windows) {
            // The default box is 100 units each way, the same as the dest, so units are pixels,
            // just as in the default Emf.
            Wmf w;
            w.StretchDib(20, 20, 40, 40, c.Dib);
            file = w.Finish();
        } else {
            Emf e;
            e.StretchDib(20, 20, 40, 40, c.Dib);
            file = e.Finish();
        }
        TBitmap b(100, 100);
        Play(file, b, Rect(0, 0, 100, 100));
        // Each source pixel covers 20 x 20 pixels, from 20 to 39 and from 40 to 59, so 25 and 55
        // lie well inside their blocks.
        EXPECT_EQ(b.Canvas()->Pixel(25, 25), c.Colors[0]);
        EXPECT_EQ(b.Canvas()->Pixel(55, 25), c.Colors[1]);
        EXPECT_EQ(b.Canvas()->Pixel(25, 55), c.Colors[2]);
        EXPECT_EQ(b.Canvas()->Pixel(55, 55), c.Colors[3]);
        // Outside the picture on either side; 60 is the first pixel past 20 + 40.
        EXPECT_EQ(b.Canvas()->Pixel(15, 15), clWhite);
        EXPECT_EQ(b.Canvas()->Pixel(60, 60), clWhite);
    }
}

TEST(MetafilePlay, BitmapSourceRectangleCountsRowsFromTheBottom) {
    // 2 x 2 bitmap; the source is its lower right pixel, which a bottom-up bitmap stores first.
    Emf e;
    e.StretchDib(10, 10, 20, 20, MakeDib(24, 2, 2, {clRed, clLime, clBlue, clYellow}), 1, 0, 1, 1);
    // Smaller than the dest on purpose: the dest of 100 keeps the scale at 1, and the checked
    // pixels end at 30.
    TBitmap b(50, 50);
    Play(e.Finish(), b, Rect(0, 0, 100, 100));
    // Yellow is the last of the four colours given top row first, so it is the lower right one.
    // Counting source rows from the top would show lime instead.
    EXPECT_EQ(b.Canvas()->Pixel(10, 10), clYellow);
    // The last pixel of the 20 x 20 area that starts at 10; the next one must be untouched.
    EXPECT_EQ(b.Canvas()->Pixel(29, 29), clYellow);
    EXPECT_EQ(b.Canvas()->Pixel(30, 30), clWhite);
}

TEST(MetafilePlay, LeavesTheCallersCanvasAsItWas) {
    TBitmap b(100, 100);
    TCanvas& c = *b.Canvas();
    TBitmap pattern(8, 8);
    // Unusual values throughout, so a property the player resets to its default does not pass
    // unnoticed.
    c.Pen.Color = clTeal;
    c.Pen.Width = 2;
    c.Pen.Mode = pmXor;
    c.Brush.SetColor(clOlive);
    // The brush is compared by the address of this bitmap further down, so pattern has to stay
    // alive until the end of the test.
    c.Brush.SetBitmap(&pattern);
    c.Font.Name = "Courier New";
    c.Font.SetHeight(-20);
    c.Font.Style = fsItalic;
    c.Font.Color = clFuchsia;
    c.MoveTo(3, 4);
    // Both files play on one canvas without setting it up again, so the second also starts from
    // what the first left behind.
    for (const Bytes& file : {RichEmf(), RichWmf()}) {
        Play(file, b, Rect(0, 0, 100, 100));
        EXPECT_EQ(c.Pen.Color, clTeal);
        EXPECT_EQ(c.Pen.Width, 2);
        EXPECT_EQ(c.Pen.Style, psSolid);
        EXPECT_EQ(c.Pen.Mode, pmXor);
        EXPECT_EQ(c.Brush.Color(), clOlive);
        EXPECT_EQ(c.Brush.Bitmap(), &pattern);
        EXPECT_EQ(c.Font.Name, "Courier New");
        EXPECT_EQ(c.Font.Height(), -20);
        EXPECT_EQ(c.Font.Style, fsItalic);
        EXPECT_EQ(c.Font.Color, clFuchsia);
        // Both files move their own current position, so the caller's pen position must be put
        // back as well.
        EXPECT_EQ(c.PenPos(), Point(3, 4));
    }
    // A player that drew nothing would pass the checks above; this asks for more than a tenth of
    // the 10000 pixels.
    EXPECT_GT(NonWhite(b), 1000);
}

TEST(MetafilePlay, AssignedToABitmapAtItsOwnSize) {
    // An inch by half an inch: 254 x 127 pixels of the reference device, 96 x 48 on the screen.
    Emf e(Rect(0, 0, 2540, 1270), Rect(0, 0, 253, 126), 1000, 100);
    e.Brush(1, 0, clRed);
    e.Select(1);
    // Drawn at 96 / 254 of its size it covers about x 24 to 72 and y 12 to 36, which puts (48, 24)
    // inside and (5, 5) outside.
    e.Rectangle(64, 32, 190, 95);
    TMetafile m = LoadBytes(e.Finish());
    TBitmap b;
    // The bitmap starts without a size and must take that of the metafile.
    b.Assign(m);
    // Stops the test here if the size is wrong, because the pixel checks below rely on it.
    ASSERT_EQ(b.Width(), 96);
    ASSERT_EQ(b.Height(), 48);
    EXPECT_EQ(b.Canvas()->Pixel(48, 24), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(5, 5), clWhite);
}

TEST(Metafile, BoundsReachingTheLargestCoordinateAreRefused) {
    // An empty frame: the size comes from the bounds, which include their right and bottom edges.
    struct Case {
        const char* Name;
        TRect Bounds;
        int Width;  // 0: refused
    } cases[] = {
        {"right edge at the largest coordinate", Rect(INT32_MAX - 10, 0, INT32_MAX, 10), 0},
        {"bottom edge at the largest coordinate", Rect(0, INT32_MAX - 10, 10, INT32_MAX), 0},
        {"one short of it", Rect(INT32_MAX - 11, 0, INT32_MAX - 1, 10), 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Emf e(Rect(0, 0, 0, 0), c.Bounds);
        // Gives the file something to draw, so it is not accepted or refused for being empty.
        e.Rectangle(0, 0, 5, 5);
        const Bytes file = e.Finish();
        if (c.Width == 0) {
            EXPECT_THROW(LoadBytes(file), EInvalidGraphic);
        } else {
            EXPECT_EQ(LoadBytes(file).Width(), c.Width);
        }
    }
}

TEST(MetafilePlay, APictureCostsAtMostABudgetOfTheAreaItIsShownIn) {
    // Many primitives over the whole picture, then a red rectangle over it: within the budget the red
    // one shows; a hostile file of many more stops playing before it.
    auto font = [](Emf& e, int height) {
        // The same 96-byte font record as in the text test, with the weight left at 0, which means
        // no particular weight.
        Bytes f(4 + 92, 0);
        Set32(f, 0, 6);
        Set32(f, 4, uint32_t(height));
        const char16_t face[] = u"Arial";
        for (size_t i = 0; i < 5; ++i) Set16(f, 32 + 2 * i, face[i]);
        e.Raw(82, f);
        e.Select(6);
    };
    // 100 full rectangles paint a million pixels and have to fit the budget; 20000 paint two
    // hundred million and must not. The wide pen and the huge font have small coordinates but
    // large areas, so counting records or points would not catch them.
    struct Case {
        const char* Name;
        int Count;
        std::function<void(Emf&)> Setup, One;
        bool RedShows;
    } cases[] = {
        {"a few rectangles", 100, [](Emf&) {}, [](Emf& e) { e.Rectangle(0, 0, 100, 100); }, true},
        {"many rectangles", 20000, [](Emf&) {}, [](Emf& e) { e.Rectangle(0, 0, 100, 100); }, false},
        {"many lines of a wide pen", 20000, [](Emf& e) { e.Pen(3, 0, 400, clGreen), e.Select(3); },
         [](Emf& e) { e.Rec(27, {0, 50}), e.Rec(54, {100, 50}); }, false},
        {"many glyphs of a huge font", 3000, [&](Emf& e) { font(e, -2000); },
         [](Emf& e) { e.Text(0, 0, u"W"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Emf e;
        // With no outline, the fill is the whole cost of a rectangle, and (90, 90) shows the brush
        // colour.
        e.Pen(1, 5, 0, clBlack);  // no outline
        e.Brush(2, 0, clBlue);
        e.Brush(4, 0, clRed);
        e.Select(1);
        e.Select(2);
        // Comes after the common selections so that a case can replace the pen or select a font.
        c.Setup(e);
        for (int i = 0; i < c.Count; ++i) c.One(e);
        // Setup may have left the wide green pen selected, which would paint its outline over the
        // red rectangle.
        e.Select(1);
        e.Select(4);
        e.Rectangle(0, 0, 100, 100);
        TBitmap b(100, 100);
        Play(e.Finish(), b, Rect(0, 0, 100, 100));
        // Red here means that playing reached the final record. The two sides are compared as
        // booleans, since the colour left by a picture that was cut short is not fixed.
        EXPECT_EQ(b.Canvas()->Pixel(90, 90) == clRed, c.RedShows);
    }
}
