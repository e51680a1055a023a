#pragma once
// The automatic backup the main window runs at close: the client database
// backed up into "PELX Backup1.zip" in the automatic-backup folder (older
// archives move up to number 10), with a progress window and, unless the
// agent switched it off, the message naming the archive.
#include <QString>

// aDatabase: the database file as the connection names it. aErrorMsg: a
// failure, empty on success; aFileName: the archive written.
void RunAutomaticBackup(const QString& aDatabase, const QString& aFolder, QString& aErrorMsg, bool& aCancelled,
                        QString& aFileName);
