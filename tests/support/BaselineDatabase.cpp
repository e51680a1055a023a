#include "tests/support/BaselineDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A failure that tells how to get the file when the build has none.
bool BaselineBuilt()
{
    if (QFile::exists(BuildBaselineDatabasePath()))
        return true;
    ADD_FAILURE() << "The baseline client database " << BuildBaselineDatabasePath().toStdString()
                  << " is missing: build the target pelx_baseline_db (a full build makes it).";
    return false;
}

// A writable copy (the build's file may be read-only).
bool CopyFile(const QString& aFrom, const QString& aTo)
{
    if (!QFile::copy(aFrom, aTo))
        return false;
    QFile::setPermissions(aTo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

}  // namespace

QString BuildBaselineDatabasePath()
{
    return QStringLiteral(PELX_BASELINE_DATABASE);
}

QString BaselineDatabasePath()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty() && BaselineBuilt())
    {
        const QString copy = dir.filePath(QStringLiteral("baseline.fdb"));
        if (dir.isValid() && CopyFile(BuildBaselineDatabasePath(), copy))
            path = copy;
        else
            ADD_FAILURE() << "Cannot copy the baseline client database to " << copy.toStdString();
    }
    return path;
}

void CopyBaseline(const QString& aPath)
{
    ASSERT_TRUE(BaselineBuilt());
    ASSERT_TRUE(CopyFile(BuildBaselineDatabasePath(), aPath)) << "Cannot copy the baseline client database to "
                                                              << aPath.toStdString();
}
