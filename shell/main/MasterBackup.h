#pragma once
// The automatic backup the main window runs at close: the backup window
// (TfrmBackupData::AutoBackup) backs the client database up into
// "PELX Backup1.zip" in the automatic-backup folder (older archives move up
// to number 10) and, unless the agent switched it off, names the archive
// in a message.
#include <QString>

class QWidget;

// aDatabase: the database file as the connection names it. aErrorMsg: a
// failure, empty on success; aFileName: the archive written. aOwner: the
// window the backup window is centred on.
void RunAutomaticBackup(const QString& aDatabase, const QString& aFolder, QString& aErrorMsg, bool& aCancelled,
                        QString& aFileName, QWidget* aOwner = nullptr);
