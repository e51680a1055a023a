#include "tests/support/BaselineDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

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

void RetireDatabaseFile(const QString& aPath)
{
    // Four files of a few megabytes each; the folder goes with the process.
    constexpr std::size_t kKept = 4;
    static QTemporaryDir holding(QDir::tempPath() + QStringLiteral("/pelxheld_XXXXXX"));
    static std::deque<QString> held;
    static int number = 0;
    if (!holding.isValid() || !QFile::exists(aPath))
        return;
    const QString target = holding.filePath(QStringLiteral("held%1.fdb").arg(++number));
    // A plain rename keeps the inode (QFile::rename would fall back to a
    // copy across file systems); when it fails the file is left where it is.
    std::error_code error;
    std::filesystem::rename(aPath.toStdString(), target.toStdString(), error);
    if (error)
        return;
    held.push_back(target);
    while (held.size() > kKept)
    {
        QFile::remove(held.front());
        held.pop_front();
    }
}
