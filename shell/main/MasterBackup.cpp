#include "shell/main/MasterBackup.h"

#include "shell/forms/BackupData.h"

void RunAutomaticBackup(const QString& aDatabase, const QString& aFolder, QString& aErrorMsg, bool& aCancelled,
                        QString& aFileName, QWidget* aOwner)
{
    aErrorMsg.clear();
    aCancelled = false;
    aFileName.clear();
    TfrmBackupData form(aOwner);
    form.SetDatabaseFileName(aDatabase);
    form.SetAutoBackupDirectory(aFolder);
    form.AutoBackup(aErrorMsg);
    aCancelled = form.Cancelled();
    if (aErrorMsg.isEmpty() && !aCancelled)
        aFileName = form.AutoBackupFileName();
}
