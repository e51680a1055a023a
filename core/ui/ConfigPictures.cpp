#include "core/ui/ConfigPictures.h"

#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "platform/trace/Trace.h"

#include <QBuffer>
#include <QImage>

void WriteJPEGToINI(TCustomIniFile& aINIFile, const QImage& aImage, const QString& aSection, const QString& aKey)
{
    QByteArray bytes;
    if (!aImage.isNull())
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!aImage.save(&buffer, "JPG"))
            throw EWriteError(QStringLiteral("The picture cannot be saved as JPEG."));
    }
    aINIFile.WriteBinary(aSection, aKey, bytes);
}

void ReadJPEGFromINI(TCustomIniFile& aINIFile, QImage& aImage, const QString& aSection, const QString& aKey)
{
    TTraceMethod trace(QStringLiteral("information to send"));
    try
    {
        const QByteArray bytes = aINIFile.ReadBinary(aSection, aKey);
        if (TracingOn)
            TTrace::Instance().SendValue(QStringLiteral("lMS.Size"), static_cast<long long>(bytes.size()));
        if (bytes.isEmpty())
            return;
        // Loading into a separate picture: a failed load would empty the
        // caller's.
        QImage picture;
        if (!picture.loadFromData(bytes, "JPG"))
            return;
        aImage = picture;
        if (TracingOn)
            TTrace::Instance().SendValue(QStringLiteral("aJPEG"),
                                         QStringLiteral("JPEG %1 x %2").arg(aImage.width()).arg(aImage.height()));
    }
    catch (const std::exception& e)
    {
        TraceError(e);
    }
}
