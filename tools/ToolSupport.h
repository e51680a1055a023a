#pragma once
// What the data-building tools share: when their sources last changed, and
// the "--source DATA" option.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

// The newest change of any file below aFolder; invalid when there is none.
inline QDateTime NewestChange(const QString& aFolder)
{
    QDateTime newest;
    QDirIterator it(aFolder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QDateTime changed = it.nextFileInfo().lastModified();
        if (!newest.isValid() || changed > newest)
            newest = changed;
    }
    return newest;
}

// Takes "--source DATA" out of aArgs into aSource (left as it is when the
// option is not given); false when the option lacks its value.
inline bool TakeSourceOption(QStringList& aArgs, QString& aSource)
{
    const int at = aArgs.indexOf(QStringLiteral("--source"));
    if (at < 0)
        return true;
    if (at + 1 >= aArgs.size())
        return false;
    aSource = aArgs.takeAt(at + 1);
    aArgs.removeAt(at);
    return true;
}
