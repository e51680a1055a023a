#pragma once
#include <QByteArray>
#include <QString>

// Writes aBytes into aFileName so that a failure never passes for success:
// the bytes go to a new file beside it without buffering, each write is
// checked and the new file's size compared with aBytes before it takes the
// old file's place. On any failure (a full disk, a folder that cannot be
// written to or does not exist) the old file stays as it was, no partial
// file is left and aError says why (the system's reason, without the file
// name, which the caller's message names).
// With aOwnerOnly the new file is readable and writable by its owner only.
bool SaveBytesToFile(const QString& aFileName, const QByteArray& aBytes, QString& aError, bool aOwnerOnly = false);
