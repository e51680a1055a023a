#include "core/ui/ConfigPictures.h"

#include "core/types/IniFiles.h"
#include "platform/trace/Trace.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

TEST(ConfigPictures, JpegRoundTripsThroughTheSettingsText)
{
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(QColor(200, 20, 20));
    TMemIniFile ini;
    WriteJPEGToINI(ini, picture, "Logo", "Picture");
    const QString hex = ini.ReadString("Logo", "Picture", "");
    EXPECT_TRUE(hex.startsWith("FFD8"));   // JPEG start-of-image marker, hexadecimal text

    QImage loaded;
    ReadJPEGFromINI(ini, loaded, "Logo", "Picture");
    ASSERT_EQ(loaded.size(), picture.size());
    QColor c = loaded.pixelColor(8, 4);
    EXPECT_NEAR(c.red(), 200, 12);
    EXPECT_NEAR(c.green(), 20, 12);

    // A null picture is written as no bytes, which reads as nothing.
    WriteJPEGToINI(ini, QImage(), "Logo", "Empty");
    EXPECT_TRUE(ini.ValueExists("Logo", "Empty"));
    EXPECT_EQ(ini.ReadString("Logo", "Empty", "x"), "");
}

TEST(ConfigPictures, UnreadablePictureDataLeavesThePictureAlone)
{
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::blue);
    QByteArray pngBytes;
    QBuffer b(&pngBytes);
    b.open(QIODevice::WriteOnly);
    png.save(&b, "PNG");

    TMemIniFile ini;
    ini.WriteString("P", "NotHex", "ZZ12");
    ini.WriteString("P", "Empty", "");
    ini.WriteBinary("P", "Png", pngBytes);
    ini.WriteBinary("P", "Cut", QByteArray::fromHex("FFD8FFE000104A46"));
    for (const char* key : {"NotHex", "Empty", "Png", "Cut", "Missing"})
    {
        SCOPED_TRACE(key);
        QImage picture(3, 3, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ReadJPEGFromINI(ini, picture, "P", key);
        EXPECT_EQ(picture.size(), QSize(3, 3));
        EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::green));
    }
}

TEST(ConfigPictures, TracingChangesNoResult)
{
    TracingOn = true;
    const auto tracingOff = qScopeGuard([] { TracingOn = false; });
    TMemIniFile ini;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    WriteJPEGToINI(ini, picture, "P", "K");
    QImage loaded;
    ReadJPEGFromINI(ini, loaded, "P", "K");
    EXPECT_EQ(loaded.size(), QSize(2, 2));
}

}  // namespace
