#include "core/types/SaveFile.h"

#include <QSaveFile>

bool SaveBytesToFile(const QString& aFileName, const QByteArray& aBytes, QString& aError, bool aOwnerOnly)
{
    QSaveFile file(aFileName);
    // Unbuffered: with a buffer, a write that fails on a full disk fails only
    // in the flush of commit(), which still puts the cut-short file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    {
        aError = file.errorString();
        return false;
    }
    if (aOwnerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto fail = [&](const QString& aReason) {
        aError = aReason;
        file.cancelWriting();
        return false;
    };
    // A write the disk cuts short returns the part written without an
    // error; writing the rest then fails with the reason (no space left,
    // file too large).
    qint64 done = 0;
    while (done < aBytes.size())
    {
        const qint64 n = file.write(aBytes.constData() + done, aBytes.size() - done);
        if (n <= 0)
            return fail(file.errorString());
        done += n;
    }
    if (file.size() != aBytes.size())
        return fail(QStringLiteral("%1 of %2 bytes were written").arg(file.size()).arg(aBytes.size()));
    if (!file.commit())
    {
        aError = file.errorString();
        return false;
    }
    return true;
}
