#pragma once
// The archive tests: a copy of the baseline client database with the report
// settings registered, a scripted user, and archive rows written the way the
// print window stores them (the PDF deflated with zlib, ArchiveType_ID 1,
// Compressed "T", the calculator titles beside it).
#include "MasterdmTestSupport.h"

#include "core/StreamUtils.h"
#include "core/types/DateTime.h"
#include "reports/ReportsRegistration.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <map>

// A PDF of one page per text, each page showing its text.
inline QByteArray MakeTestPdf(const QStringList& aPages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    painter.setFont(font);
    for (int i = 0; i < aPages.size(); ++i)
    {
        if (i > 0)
            writer.newPage();
        painter.drawText(QPointF(72, 144), aPages[i]);
    }
    painter.end();
    return bytes;
}

// The text of a PDF file as pdftotext reads it.
inline QString ArchivePdfText(const QString& aFileName)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), aFileName, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// How one archive row is stored.
struct TTestArchive
{
    int ClientID = 0;
    QByteArray Report;
    TDateTime Printed = 0;
    // Null: ArchiveType_ID left null.
    std::optional<int> ArchiveType = 1;
    bool Compressed = true;
    QString Calculator = QStringLiteral("Gap Analysis");
    // Stored without a report, which the table's trigger marks as erased.
    bool Erased = false;
};

class ArchiveTest : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        FDM.reset();
        FreeConfig();
        RegisterSettingsClasses(ReportsSettingsRegistrations());
        ASSERT_NE(GetConfig(), nullptr);
        GetConfig()->LoadFromStream(nullptr);
    }

    // Writes the row as the print window does; its ID.
    int AddArchive(const TTestArchive& aArchive)
    {
        const int id = FDB->GeneratorValue(QStringLiteral("GEN_REPORTARCHIVE_ID"), 1);
        const QByteArray stored = aArchive.Compressed ? CompressBytes(aArchive.Report) : aArchive.Report;
        auto tx = FDB->CreateTransaction(false);
        auto st = FDB->CreateDSQL(
            tx.get(), TDBAccess::BuildInsert(QStringLiteral("ReportArchive"),
                                             QStringLiteral("Client_Id,Print_Datetime,Print_Archive,Calculator,"
                                                            "Printed_Reports,Encrypted,Compressed,ArchiveErased,"
                                                            "ArchiveType_ID,ReportArchive_Id")));
        st->ParamByName("Client_Id").SetInt(aArchive.ClientID);
        st->ParamByName("Print_Datetime").SetDateTime(aArchive.Printed);
        if (aArchive.Erased)
            st->ParamByName("Print_Archive").SetNull();
        else
            st->ParamByName("Print_Archive").SetBlob(stored);
        st->ParamByName("Calculator").SetString(aArchive.Calculator);
        st->ParamByName("Printed_Reports").SetString(QStringLiteral("Retirement Income Gap\r\nDisclosures"));
        st->ParamByName("Encrypted").SetString(QStringLiteral("F"));
        st->ParamByName("Compressed").SetString(aArchive.Compressed ? QStringLiteral("T") : QStringLiteral("F"));
        st->ParamByName("ArchiveErased").SetString(QStringLiteral("F"));
        if (aArchive.ArchiveType)
            st->ParamByName("ArchiveType_ID").SetInt(*aArchive.ArchiveType);
        else
            st->ParamByName("ArchiveType_ID").SetNull();
        st->ParamByName("ReportArchive_Id").SetInt(id);
        st->Execute();
        tx->Commit();
        return id;
    }

    // A PDF report row of the client printed at aPrinted.
    int AddPdf(int aClientID, TDateTime aPrinted, const QString& aText,
               const QString& aCalculator = QStringLiteral("Gap Analysis"))
    {
        TTestArchive a;
        a.ClientID = aClientID;
        a.Printed = aPrinted;
        a.Report = MakeTestPdf({aText});
        a.Calculator = aCalculator;
        const int id = AddArchive(a);
        FPdfs[id] = a.Report;
        return id;
    }

    // The PDF written by AddPdf, by archive ID.
    std::map<int, QByteArray> FPdfs;

    static TDateTime At(int aYear, int aMonth, int aDay, int aHour = 10, int aMinute = 0)
    {
        return EncodeDate(aYear, aMonth, aDay) + EncodeTime(aHour, aMinute, 0, 0);
    }
};
