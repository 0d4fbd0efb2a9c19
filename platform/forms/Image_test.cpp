#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "Forms.h"
#include "Picture.h"
#include "Sketch.h"
#include "StdCtrls.h"

namespace {

// Dark pixels of a column of the widget's picture, as the screen shows it.
int DarkInColumn(const QImage& shot, int x) {
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) n += qGray(shot.pixel(x, y)) < 128;
    return n;
}

TEST(ImageMetafile, IsPlayedAtTheSizeItIsShown) {
    // A picture that declares 8192 x 8192 pixels with a hair line down its middle, in a box of 200 x 150
    // as the test window shows question pictures: scaled down from its own size the line would fall
    // between the pixels sampled; played at the box's size it shows.
    TEmfSketch sketch(8192, 8192);
    sketch.Pen(clBlack, 1);
    sketch.Polyline(TPointArray{Point(4096, 0), Point(4096, 8191)});
    TMemoryStream file(sketch.Finish());
    auto metafile = std::make_unique<TMetafile>();
    metafile->LoadFromStream(file);
    ASSERT_EQ(metafile->Width(), 8192);

    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(1, 1, 200, 150);
    image->Stretch = true;
    image->Picture()->SetGraphic(std::move(metafile));
    image->PictureChanged();
    form.Show();
    const QImage shot = image->Widget()->grab().toImage();
    ASSERT_EQ(shot.width(), 200);
    EXPECT_GT(DarkInColumn(shot, 99) + DarkInColumn(shot, 100), 140);
    EXPECT_EQ(DarkInColumn(shot, 50), 0);
}

}  // namespace
