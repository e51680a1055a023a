/*
 * Builds a database file under a temporary name and swaps it in at the end, with a scope guard
 * clearing up the partial file on failure.
 */
#include "reports/SupportDatabaseFile.h"

#include "core/types/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// A file that does not exist counts as removed.
void RemoveDatabaseFile(const QString& aPath)
{
    if (QFile::exists(aPath) && !QFile::remove(aPath))
        throw Exception(QStringLiteral("The file \"%1\" cannot be removed.").arg(aPath));
}

}   // namespace

void BuildSupportDatabaseFile(const QString& aDatabasePath, const std::function<void(const QString&)>& aBuild)
{
    const QFileInfo target(aDatabasePath);
    if (!QDir().mkpath(target.absolutePath()))
        throw Exception(QStringLiteral("The folder \"%1\" cannot be made.").arg(target.absolutePath()));
    const QString building = target.absoluteFilePath() + QStringLiteral(".building");
    RemoveDatabaseFile(building);
    // Runs on each exit until dismissed, also when aBuild throws.
    auto removePartial = qScopeGuard([&] { QFile::remove(building); });
    aBuild(building);
    // QFile::rename does not overwrite, so the old file has to go first.
    RemoveDatabaseFile(aDatabasePath);
    if (!QFile::rename(building, aDatabasePath))
        throw Exception(QStringLiteral("The database \"%1\" cannot be put in place.").arg(aDatabasePath));
    removePartial.dismiss();
}
