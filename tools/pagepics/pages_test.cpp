// The topic pages in data/, read by our viewer from the data folder beside the program: every page
// loads, every link leads somewhere, every picture decodes, apart from the one picture that is
// missing on purpose so that the viewer's placeholder and the picture window's error can be seen.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Forms.h"
#include "HTMLViewer.h"
#include "PagePictures.h"
#include "Picture.h"

namespace {

const std::string kDataDir = TARNWICK_DATA_DIR;
const std::string kImageDir = kDataDir + "images/";
// Named by the extrusion page, inline and as a full-size link, and never drawn.
const std::string kMissingPicture = "breakerplate.jpg";

struct TInlinePicture {
    std::string Src;  // as the page writes it
    int Position;     // in the document
    int Width, Height;
    bool Sized;       // the page gives both width and height
};

struct TPage {
    std::set<std::string> Anchors;
    std::vector<std::string> Links;
    std::vector<TInlinePicture> Pictures;
    std::string Text;
};

std::vector<std::string> SourcePages() {
    const char* src = std::getenv("TARNWICK_SOURCE_DIR");
    EXPECT_NE(src, nullptr);
    std::vector<std::string> names;
    if (!src) return names;
    for (const QString& n : QDir(QString(src) + "/data").entryList({"*.htm"}, QDir::Files, QDir::Name))
        names.push_back(n.toStdString());
    return names;
}

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 800, 600);
        Viewer = new THTMLViewer(Form);
        Viewer->SetParent(Form);
        Viewer->SetAlign(alClient);
        Viewer->SetDefFontName("Arial");
        Viewer->SetDefFontSize(10);
        Viewer->SetDefBackground(clWhite);
        Form->Show();
    }
    void TearDown() override { delete Form; }

    QTextBrowser* Browser() const { return static_cast<QTextBrowser*>(Viewer->Widget()); }

    // What the viewer made of the page: its anchors, its links and its pictures.
    TPage Read() const {
        TPage page;
        QTextDocument* doc = Browser()->document();
        page.Text = doc->toPlainText().toStdString();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fr = it.fragment();
                const QTextCharFormat f = fr.charFormat();
                for (const QString& a : f.anchorNames()) page.Anchors.insert(a.toStdString());
                if (f.isAnchor() && !f.anchorHref().isEmpty()) page.Links.push_back(f.anchorHref().toStdString());
                if (f.isImageFormat()) {
                    const QTextImageFormat im = f.toImageFormat();
                    page.Pictures.push_back({im.name().toStdString(), fr.position(), int(im.width()),
                                             int(im.height()),
                                             im.hasProperty(QTextFormat::ImageWidth) &&
                                                 im.hasProperty(QTextFormat::ImageHeight)});
                }
            }
        return page;
    }

    // The viewer's picture object at a document position, scrolled into view first.
    THtmlImage* ImageAtPosition(int pos, int height) {
        QTextDocument* doc = Browser()->document();
        QTextBlock block = doc->findBlock(pos);
        const int rel = pos - block.position();
        QTextLine line = block.layout()->lineForTextPosition(rel);
        if (!line.isValid()) return nullptr;
        const QPointF origin = doc->documentLayout()->blockBoundingRect(block).topLeft();
        const double x = origin.x() + (line.cursorToX(rel) + line.cursorToX(rel + 1)) / 2;
        const double y = origin.y() + line.y() + line.ascent() - height / 2.0;
        Viewer->SetScrollPosition(int(y) - 100);
        QPoint vp(int(x) - Browser()->horizontalScrollBar()->value(), int(y) - Browser()->verticalScrollBar()->value());
        QPoint at = Browser()->viewport()->mapTo(Browser(), vp);
        return Viewer->ImageAt(at.x(), at.y());
    }

    TForm* Form = nullptr;
    THTMLViewer* Viewer = nullptr;
};

TEST_F(PagesTest, EveryPageLoadsAndEveryLinkAndPictureIsThere) {
    const std::vector<std::string> names = SourcePages();
    for (const char* needed : {"splash.htm", "extrude.htm", "Demo.htm", "plasprops.htm", "glossary.htm"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;

    std::map<std::string, TPage> pages;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFileBytes(kDataDir + name),
                  ReadFileBytes(std::string(std::getenv("TARNWICK_SOURCE_DIR")) + "/data/" + name))
            << "the data folder holds the current page";
        try {
            Viewer->LoadFromFile(kDataDir + name);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message;
            continue;
        }
        TPage page = Read();
        EXPECT_GT(page.Text.size(), 200u);
        EXPECT_EQ(page.Text.find("\xEF\xBF\xBD"), std::string::npos) << "text that did not decode";

        for (const TInlinePicture& p : page.Pictures) {
            SCOPED_TRACE(p.Src);
            EXPECT_TRUE(p.Sized) << "width and height given, so the page lays out before the picture loads";
            THtmlImage* image = ImageAtPosition(p.Position, p.Height);
            if (!image) {
                ADD_FAILURE() << "no picture where the page lays it out";
                continue;
            }
            EXPECT_EQ(image->FileName(), kDataDir + p.Src);
            if (p.Src == "images/" + kMissingPicture) {
                EXPECT_TRUE(image->Placeholder());
                EXPECT_EQ(Viewer->ImageBitmap(image), nullptr);
                continue;
            }
            EXPECT_FALSE(image->Placeholder());
            if (TBitmap* b = Viewer->ImageBitmap(image)) {
                EXPECT_EQ(b->Width(), p.Width) << "shown at its own size";
                EXPECT_EQ(b->Height(), p.Height);
            }
        }
        pages[name] = std::move(page);
    }

    // Links, once every page's anchors are known.
    std::set<std::string> shown, enlarged;
    for (const auto& [name, page] : pages) {
        SCOPED_TRACE(name);
        for (const TInlinePicture& p : page.Pictures) shown.insert(ExtractFileName(p.Src));
        for (const std::string& link : page.Links) {
            SCOPED_TRACE(link);
            if (link.empty()) {
                ADD_FAILURE() << "a link without a target";
                continue;
            }
            EXPECT_EQ(link.find("://"), std::string::npos) << "the pages work without a network";
            if (link[0] == '#') {
                EXPECT_TRUE(page.Anchors.count(link.substr(1)));
            } else if (link[0] == '$') {
                const std::string file = link.substr(1);
                enlarged.insert(file);
                if (file == kMissingPicture) {
                    EXPECT_FALSE(FileExists(kImageDir + file));
                    continue;
                }
                // The picture window reads these formats by extension.
                const std::string ext = ExtractFileExt(file);
                EXPECT_TRUE(ext == ".bmp" || ext == ".jpg" || ext == ".gif") << ext;
                TPicture picture;
                EXPECT_NO_THROW(picture.LoadFromFile(kImageDir + file));
            } else {
                const size_t hash = link.find('#');
                const std::string file = link.substr(0, hash);
                if (!pages.count(file)) {
                    ADD_FAILURE() << "not a page of data/, as its file is spelt";
                    continue;
                }
                if (hash != std::string::npos) {
                    EXPECT_TRUE(pages.at(file).Anchors.count(link.substr(hash + 1)));
                }
            }
        }
    }

    // The missing picture is offered both ways; every drawn picture is used.
    EXPECT_TRUE(shown.count(kMissingPicture));
    EXPECT_TRUE(enlarged.count(kMissingPicture));
    for (const pagepics::TPagePicture& p : pagepics::PagePictures()) {
        EXPECT_TRUE(p.Full ? enlarged.count(p.File) : shown.count(p.File)) << p.File << " is not on any page";
    }
}

}  // namespace
