// TImage drawing a picture named by its layout: JPEG pictures through our decoder, drawn at
// their own size from the control's top-left corner and clipped to it; damaged pictures
// refused.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClassLibrary.h"
#include "JPEGImage.h"

namespace {

// Never a colour of the pictures: where the form shows through.
const QColor kBackground(255, 0, 255);

LayoutValue Text(const char* s) {
    LayoutValue v;
    v.text = s;
    return v;
}

LayoutValue Ident(const char* s) {
    LayoutValue v;
    v.kind = LayoutValue::Identifier;
    v.text = s;
    return v;
}

class ImageTest : public ::testing::Test {
protected:
    std::unique_ptr<TForm> form;

    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->ClientWidth = 80;
        form->ClientHeight = 60;
        QPalette p = form->Widget()->palette();
        p.setColor(QPalette::Window, kBackground);
        form->Widget()->setPalette(p);
        form->Widget()->setAutoFillBackground(true);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    }

    // An image at 10,10 of the given size, its picture named as a layout names it.
    TImage* image(int width, int height, const char* picture, bool transparent = false) {
        auto* img = new TImage(form.get());
        img->SetParent(form.get());
        img->Left = 10;
        img->Top = 10;
        img->Width = width;
        img->Height = height;
        if (transparent) img->SetLayoutProperty("Transparent", Ident("True"));
        img->SetLayoutProperty("Picture", Text(picture));
        return img;
    }

    QImage shot() const { return form->Widget()->grab().toImage(); }
};

void ExpectNear(const QImage& shot, int x, int y, QColor want) {
    SCOPED_TRACE("form pixel " + std::to_string(x) + "," + std::to_string(y));
    QColor got = shot.pixelColor(x, y);
    EXPECT_NEAR(got.red(), want.red(), 12);
    EXPECT_NEAR(got.green(), want.green(), 12);
    EXPECT_NEAR(got.blue(), want.blue(), 12);
}

struct Spot {
    int x, y;  // in the image control
    QColor colour;
};

// The blocks picture is 30 x 16: red and green over blue and white, split at x=16, y=8.
// A stretched picture would move the split, a centred one would leave the corner empty,
// an unclipped one would spill past the control.
TEST_F(ImageTest, JpegIsDrawnAtItsOwnSizeFromTheTopLeftAndClipped) {
    const QColor grey(76, 76, 76);  // the red block's luminance
    struct Case {
        const char* name;
        int width, height;
        const char* picture;
        bool transparent;
        std::vector<Spot> spots;
    } cases[] = {
        {"smaller than the picture",
         20,
         10,
         "blocks.jpg",
         false,
         {{14, 2, Qt::red},
          {17, 2, Qt::green},
          {2, 9, Qt::blue},
          {19, 9, Qt::white},
          {25, 2, kBackground},
          {2, 12, kBackground}}},
        {"larger than the picture",
         40,
         24,
         "blocks.jpg",
         false,
         {{0, 0, Qt::red}, {29, 15, Qt::white}, {35, 5, kBackground}, {5, 20, kBackground}}},
        // Transparent is for bitmaps: the white of a JPEG stays.
        {"transparent asked",
         40,
         24,
         "blocks.jpg",
         true,
         {{0, 0, Qt::red}, {29, 15, Qt::white}, {35, 5, kBackground}}},
        {"grey picture",
         20,
         10,
         "grey.jpg",
         false,
         {{0, 0, grey}, {14, 2, grey}, {25, 2, kBackground}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TImage* img = image(c.width, c.height, c.picture, c.transparent);
        QImage s = shot();
        for (const Spot& p : c.spots) ExpectNear(s, 10 + p.x, 10 + p.y, p.colour);
        delete img;
    }
}

TEST_F(ImageTest, PicturesThatDoNotLoadRaiseAndKeepTheOneShown) {
    struct Case {
        const char* picture;
        bool jpegError;  // EJPEG: our decoder refused it
    } cases[] = {
        // Qt's reader would show it padded with grey.
        {"truncated.jpg", true},
        {"random.jpg", true},
        {"missing.jpg", false},
        // A JPEG named as a bitmap is not decoded as a JPEG behind the name's back.
        {"notabitmap.bmp", false},
        {"blocks.gif", false},
    };
    TImage* img = image(30, 16, "blocks.jpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        if (c.jpegError)
            EXPECT_THROW(img->LoadPicture(c.picture), EJPEG);
        else
            EXPECT_THROW(img->LoadPicture(c.picture), Exception);
        ExpectNear(shot(), 10 + 17, 10 + 2, Qt::green);
    }
}

}  // namespace
