#include "platform/ImageList.h"
#include "data/modProjectModule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QImage Solid(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// The rectangle of the pixels that differ from the background colour.
QRect Drawn(const QImage& image, QRgb background)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(StretchDrawPictureTest, ScaledByTheReferenceAndCentred)
{
    struct Case {
        const char* name;
        QSize picture;
        QSize reference;
        QRect expected; // in the 15 x 15 box at (1, 1)
    };
    const Case cases[] = {
        {"as wide and as tall as the reference", QSize(64, 32), QSize(64, 32), QRect(1, 1, 15, 15)},
        // 32 x 15 / 64 = 7.5 -> 8; x = 1 + (15 - 8) \\ 2 = 4.
        {"half as wide: 7.5 rounds to 8", QSize(32, 32), QSize(64, 32), QRect(4, 1, 8, 15)},
        // 1 x 15 / 6 = 2.5 -> 2 (halves to even); x = 1 + 13 \\ 2 = 7.
        {"2.5 rounds to 2", QSize(1, 30), QSize(6, 30), QRect(7, 1, 2, 15)},
        {"tall picture", QSize(12, 150), QSize(12, 300), QRect(1, 4, 15, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage dest = Solid(17, 17, Qt::white);
        {
            QPainter p(&dest);
            modProjectModule::StretchDrawPicture(p, 1, 1, 15, 15, Solid(c.picture.width(), c.picture.height(), Qt::black),
                                                 c.reference.width(), c.reference.height());
        }
        EXPECT_EQ(Drawn(dest, qRgb(255, 255, 255)), c.expected);
    }

    QImage dest = Solid(17, 17, Qt::white);
    QPainter p(&dest);
    modProjectModule::StretchDrawPicture(p, 1, 1, 15, 15, Solid(4, 4, Qt::black), 0, 4);
    p.end();
    EXPECT_TRUE(Drawn(dest, qRgb(255, 255, 255)).isNull());
}

class MaterialPicturesTest : public ::testing::Test
{
protected:
    void Save(const QImage& image, const QString& name, const char* format)
    {
        ASSERT_TRUE(image.save(dir.filePath(name), format)) << name.toStdString();
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    ImageList pictures;
    ImageList icons;
};

TEST_F(MaterialPicturesTest, ThumbnailsKeepTheRelativeSizes)
{
    Save(Solid(64, 32, Qt::red), QStringLiteral("a.png"), "PNG");
    Save(Solid(32, 32, Qt::blue), QStringLiteral("b.png"), "PNG");
    icons.setMaskColor(QColor(255, 0, 255));
    modProjectModule::LoadMaterialPictures(pictures, icons, dir.path());

    ASSERT_EQ(pictures.Count(), 2);
    EXPECT_EQ(pictures.ImageWidth(), 64);
    EXPECT_EQ(pictures.ImageHeight(), 32);
    EXPECT_EQ(pictures.Picture(QStringLiteral("Kb.png")).size(), QSize(32, 32));
    EXPECT_EQ(icons.ImageWidth(), 16);
    ASSERT_EQ(icons.Count(), 2);
    const QRgb mask = qRgb(255, 0, 255);
    const QImage a = icons.Picture(QStringLiteral("Ka.png"));
    const QImage b = icons.Picture(QStringLiteral("Kb.png"));
    ASSERT_EQ(a.size(), QSize(16, 16));
    EXPECT_EQ(Drawn(a, mask), QRect(1, 1, 15, 15));
    EXPECT_EQ(a.pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(a.pixel(0, 0), mask);
    EXPECT_EQ(Drawn(b, mask), QRect(4, 1, 8, 15));
    EXPECT_EQ(b.pixel(7, 8), qRgb(0, 0, 255));
}

TEST_F(MaterialPicturesTest, KeysAndTheFilesThatAreLeftOut)
{
    Save(Solid(12, 150, Qt::gray), QStringLiteral("Brick.BMP"), "BMP");
    Save(Solid(12, 100, Qt::red), QStringLiteral("brick.bmp"), "BMP"); // same key, later name
    Save(Solid(12, 150, Qt::red), QStringLiteral(".hidden.png"), "PNG");
    Write(QStringLiteral("readme.txt"), "not a picture");
    Write(QStringLiteral("broken.png"), "\x89PNG but nothing more");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    Write(QStringLiteral("Tile.svg"),
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"150\">"
          "<rect width=\"12\" height=\"150\" fill=\"#00ff00\"/></svg>");
    modProjectModule::LoadMaterialPictures(pictures, icons, dir.path());

    ASSERT_EQ(pictures.Count(), 2);
    EXPECT_EQ(pictures.Key(1), QStringLiteral("Kbrick.bmp"));
    EXPECT_EQ(pictures.Picture(1).height(), 150); // Brick.BMP, the first name
    EXPECT_EQ(pictures.Key(2), QStringLiteral("Ktile.svg"));
    EXPECT_EQ(pictures.Picture(2).size(), QSize(12, 150));
    EXPECT_EQ(pictures.Picture(2).pixel(6, 75), qRgb(0, 255, 0));
    EXPECT_EQ(icons.Key(1), QStringLiteral("Kbrick.bmp"));
    EXPECT_EQ(icons.Key(2), QStringLiteral("Ktile.svg"));
}

TEST_F(MaterialPicturesTest, NoPictureGivesTheBuiltInOneUnderK)
{
    const QString missing = dir.filePath(QStringLiteral("missing"));
    for (const QString& folder : {dir.path(), missing, QString()}) {
        SCOPED_TRACE(folder.toStdString());
        pictures.Add(QStringLiteral("Kold"), Solid(1, 1, Qt::red)); // emptied first
        modProjectModule::LoadMaterialPictures(pictures, icons, folder);
        ASSERT_EQ(pictures.Count(), 1);
        ASSERT_EQ(icons.Count(), 1);
        EXPECT_EQ(pictures.Key(1), QStringLiteral("K"));
        EXPECT_EQ(icons.Key(1), QStringLiteral("K"));
        const QImage p = pictures.Picture(1);
        ASSERT_EQ(p.size(), QSize(12, 150));
        EXPECT_EQ(p.pixel(0, 70), qRgb(0, 0, 0));
        EXPECT_EQ(p.pixel(11, 149), qRgb(0, 0, 0));
        EXPECT_EQ(p.pixel(1, 70), qRgb(255, 255, 255));
        EXPECT_EQ(p.pixel(10, 0), qRgb(255, 255, 255));
        EXPECT_EQ(pictures.ImageWidth(), 12);
        EXPECT_EQ(pictures.ImageHeight(), 150);
        // The thumbnail fills the 15 x 15 box.
        EXPECT_EQ(Drawn(icons.Picture(1), icons.MaskColor().rgb()), QRect(1, 1, 15, 15));
    }
}

// The pictures shipped with the program are SVG files; each must read.
TEST(ShippedMaterialPicturesTest, EveryShippedPictureLoads)
{
    const QDir folder(QStringLiteral(KEL_SOURCE_DIR "/resources/pictures/materials"));
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    ImageList pictures;
    ImageList icons;
    modProjectModule::LoadMaterialPictures(pictures, icons, folder.path());
    EXPECT_EQ(pictures.Count(), files.size());
    EXPECT_FALSE(pictures.Exists(QStringLiteral("K")));
    EXPECT_TRUE(pictures.Exists(QStringLiteral("Kbrick.svg")));
    EXPECT_EQ(icons.Count(), files.size());
}

} // namespace
