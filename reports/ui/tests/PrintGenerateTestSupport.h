#pragma once
// Report templates, a small report catalogue and PDF read-back for the
// generation tests.
#include "reports/tests/CatalogTestSupport.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A one-band template: a detail band with a label of aText at the left
// margin (plus aExtraObjects, JSON objects joined by commas).
inline QByteArray LabelTemplate(const QString& aText, const QString& aOrientation = "Portrait", double aMargin = 0.5,
                                const QString& aExtraObjects = QString())
{
    const QString margins = QString::number(aMargin);
    QString objects = QStringLiteral(R"({"class": "TppLabel", "name": "lblText", "left": 0, "top": 0, )"
                                     R"("width": 4, "height": 0.3, "caption": "%1"})")
                          .arg(aText);
    if (!aExtraObjects.isEmpty())
        objects += ", " + aExtraObjects;
    return QStringLiteral(R"({"version": 1, "report": {"name": "rptTest", "units": "Inches",)"
                          R"( "page": {"paper": "Letter", "orientation": "%1",)"
                          R"( "margins": {"left": %2, "top": %2, "right": %2, "bottom": %2}},)"
                          R"( "bands": [{"type": "Detail", "name": "dtlTest", "height": 2, "objects": [%3]}]}})")
        .arg(aOrientation, margins, objects)
        .toUtf8();
}

// A parent template: a title page with aText and an empty detail band.
inline QByteArray ParentTemplate(const QString& aText)
{
    return QStringLiteral(R"({"version": 1, "report": {"name": "rptParent", "units": "Inches",)"
                          R"( "page": {"paper": "Letter", "orientation": "Portrait",)"
                          R"( "margins": {"left": 0.5, "top": 0.5, "right": 0.5, "bottom": 0.5}},)"
                          R"( "bands": [{"type": "Title", "name": "ttlParent", "height": 1, "objects": [)"
                          R"({"class": "TppLabel", "name": "lblParent", "left": 0, "top": 0, "width": 4,)"
                          R"( "height": 0.3, "caption": "%1"}]},)"
                          R"( {"type": "Detail", "name": "dtlParent", "height": 0, "objects": []}]}})")
        .arg(aText)
        .toUtf8();
}

// One catalogue entry of the reports database's source text.
inline QByteArray CatalogueEntry(int aID, const QString& aName, bool aParent, int aParentID = 0)
{
    return QStringLiteral("[%1]\nReportName=%2\nCategory=Results\nTypeOfReport=DAT\nIsParentReport=%3\n"
                          "ParentReport_ID=%4\nReportOrder=%1\nOrientation=0\nFixed_Orientation=T\nParams=\n"
                          "RevisedDate=2026-12-16\nStandalone=F\nGroupName=\nVisible=T\nClearParentMargins=F\n"
                          "Icon_Updated=\nIcon=\nTheReport=templates/%1.json\n\n")
        .arg(aID)
        .arg(aName, aParent ? "T" : "F")
        .arg(aParentID)
        .toUtf8();
}

inline QString RunTool(const QString& aTool, const QStringList& aArgs)
{
    QProcess process;
    process.start(aTool, aArgs);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's text (pdftotext), its page sizes in points ("612 x 792"), and
// its images (one line of "pdfimages -list" per image).
inline QString PdfFileText(const QString& aPath)
{
    return RunTool("pdftotext", {"-layout", aPath, "-"});
}

inline QStringList PdfPageSizes(const QString& aPath)
{
    const QString info = RunTool("pdfinfo", {"-f", "1", "-l", "999", aPath});
    QStringList sizes;
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Page") && line.contains("size:"))
        {
            const QStringList words = line.section("size:", 1).simplified().split(' ');
            if (words.size() >= 3)
                sizes << QString::number(qRound(words[0].toDouble())) + " x " +
                             QString::number(qRound(words[2].toDouble()));
        }
    return sizes;
}

inline int PdfImageCount(const QString& aPath)
{
    const QStringList lines = RunTool("pdfimages", {"-list", aPath}).split('\n', Qt::SkipEmptyParts);
    // Two heading lines, then one line per image.
    return qMax(0, static_cast<int>(lines.size()) - 2);
}

inline QString SavePdf(const QByteArray& aPdf, const QString& aPath)
{
    QFile file(aPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(aPdf);
    return aPath;
}
