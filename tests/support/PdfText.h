#pragma once
// The text of a PDF file as poppler's pdftotext lays it out (pages parted by
// form feeds); empty when the tool is not installed.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

inline QString PdfText(const QString& aPath)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return QString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), aPath, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
