// JPEG decoding over libjpeg: sound pictures come back with their pixels; every stream
// that does not decode whole raises, keeps the picture held before and ends nothing.
#include <QColor>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "JPEGImage.h"
#include "TestSupport.h"

namespace {

const std::string kFixtures = std::string(LIRVAN_FIXTURES) + "/jpeg/";
const std::string kForms = std::string(LIRVAN_SOURCE_DIR) + "/forms/";

struct Spot {
    int x, y;
    QColor colour;
};

// The corners of the four blocks (red, green / blue, white; split at x=16, y=8), where a
// swapped channel, a wrong row stride or a cropped edge would show.
const Spot kBlockSpots[] = {
    {0, 0, Qt::red},    {14, 6, Qt::red},    {17, 0, Qt::green},  {29, 7, Qt::green},
    {0, 15, Qt::blue},  {13, 9, Qt::blue},   {18, 9, Qt::white},  {29, 15, Qt::white},
};

void ExpectNear(QColor got, QColor want, int tolerance, const Spot& at) {
    SCOPED_TRACE("pixel " + std::to_string(at.x) + "," + std::to_string(at.y));
    EXPECT_NEAR(got.red(), want.red(), tolerance);
    EXPECT_NEAR(got.green(), want.green(), tolerance);
    EXPECT_NEAR(got.blue(), want.blue(), tolerance);
}

// The marker and component count of a stream's frame header, walking its segments.
struct Frame {
    int marker = 0;
    int components = 0;
};
Frame FrameOf(const QByteArray& b) {
    auto byte = [&](int i) { return i < b.size() ? int(static_cast<unsigned char>(b[i])) : -1; };
    int at = 2;
    while (byte(at) == 0xFF) {
        int marker = byte(at + 1);
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC;
        if (frame) return {marker, byte(at + 9)};
        at += 2 + (byte(at + 2) << 8 | byte(at + 3));
    }
    return {};
}

TEST(Jpeg, ColourPicturesDecodeWithTheirSizeAndPixels) {
    struct Case {
        const char* file;
        bool progressive;
    } cases[] = {{"baseline.jpg", false}, {"progressive.jpg", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TJPEGImage jpeg;
        EXPECT_TRUE(jpeg.Empty);
        jpeg.LoadFromFile(kFixtures + c.file);
        EXPECT_FALSE(jpeg.Empty);
        EXPECT_EQ(jpeg.Width, 30);
        EXPECT_EQ(jpeg.Height, 16);
        EXPECT_FALSE(jpeg.Grayscale);
        EXPECT_EQ(jpeg.ProgressiveEncoding, c.progressive);
        EXPECT_EQ(jpeg.Picture().size(), QSize(30, 16));
        for (const Spot& s : kBlockSpots) ExpectNear(jpeg.Picture().pixelColor(s.x, s.y), s.colour, 12, s);
    }
}

TEST(Jpeg, GreyPictureKeepsOneComponent) {
    TJPEGImage jpeg;
    jpeg.LoadFromFile(kFixtures + "grey.jpg");
    EXPECT_EQ(jpeg.Width, 30);
    EXPECT_EQ(jpeg.Height, 16);
    EXPECT_TRUE(jpeg.Grayscale);
    EXPECT_FALSE(jpeg.ProgressiveEncoding);
    EXPECT_EQ(jpeg.Picture().format(), QImage::Format_Grayscale8);
    // The blocks' luminance: 0.299 R + 0.587 G + 0.114 B.
    for (const Spot& s : kBlockSpots) {
        int level = int(0.299 * s.colour.red() + 0.587 * s.colour.green() +
                        0.114 * s.colour.blue() + 0.5);
        ExpectNear(jpeg.Picture().pixelColor(s.x, s.y), QColor(level, level, level), 8, s);
    }
}

TEST(Jpeg, StreamsThatDoNotDecodeWholeRaiseAndKeepThePicture) {
    struct Case {
        const char* file;
        const char* message;  // part of the error's text
    } cases[] = {
        {"empty.jpg", "Empty input file"},
        {"random.jpg", "Not a JPEG file"},
        // libjpeg pads a cut stream with grey and only warns: a warning fails too.
        {"truncated.jpg", "Premature end of JPEG file"},
        // The header claims 65000 x 65000 pixels over a few hundred bytes.
        {"oversized.jpg", "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TJPEGImage jpeg;
        jpeg.LoadFromFile(kFixtures + "baseline.jpg");
        try {
            jpeg.LoadFromFile(kFixtures + c.file);
            ADD_FAILURE() << "no error";
        } catch (const EJPEG& e) {
            EXPECT_NE(e.Message.find(c.message), std::string::npos) << e.Message;
        }
        EXPECT_EQ(jpeg.Width, 30);
        EXPECT_EQ(jpeg.Height, 16);
        ExpectNear(jpeg.Picture().pixelColor(0, 0), Qt::red, 12, kBlockSpots[0]);

        // The same bytes from memory fail the same way.
        QFile f(QString::fromStdString(kFixtures + c.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        EXPECT_THROW(jpeg.LoadFromMemory(bytes.constData(), std::size_t(bytes.size())), EJPEG);
    }
}

TEST(Jpeg, FilesAreNamedAsTheProgramNamesThem) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("Images"));
    WriteFileBytes(dir.file("Images/Propos.jpg"), ReadFileBytes(kForms + "Propos.jpg"));

    TJPEGImage jpeg;
    jpeg.LoadFromFile("Images\\Propos.jpg");
    // The statement's heading shows it at 42 x 48.
    EXPECT_EQ(jpeg.Width, 42);
    EXPECT_EQ(jpeg.Height, 48);
    EXPECT_FALSE(jpeg.Grayscale);

    TJPEGImage missing;
    EXPECT_THROW(missing.LoadFromFile("Images\\Absent.jpg"), Exception);
    EXPECT_THROW(missing.LoadFromResourceName("absent.jpg"), Exception);
    EXPECT_TRUE(missing.Empty);
}

TEST(Jpeg, AboutPictureIsCompiledInBaselineInColourAndDarkUnderTheLabels) {
    QFile f(":/forms/fond.jpg");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    EXPECT_LE(bytes.size(), 50 * 1024);
    Frame frame = FrameOf(bytes);
    EXPECT_EQ(frame.marker, 0xC0);  // baseline
    EXPECT_EQ(frame.components, 3);

    TJPEGImage jpeg;
    jpeg.LoadFromResourceName("fond.jpg");
    EXPECT_EQ(jpeg.Width, 343);
    EXPECT_EQ(jpeg.Height, 465);
    EXPECT_FALSE(jpeg.Grayscale);
    EXPECT_FALSE(jpeg.ProgressiveEncoding);

    // Silver text (192) is drawn from x=120 over the top 121 rows: keep that band dark.
    int brightest = 0;
    for (int y = 0; y < 121; ++y)
        for (int x = 116; x < 343; ++x)
            brightest = std::max(brightest, jpeg.Picture().pixelColor(x, y).value());
    EXPECT_LT(brightest, 96);
}

}  // namespace
