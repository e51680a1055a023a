#include "reports/PrintRecords.h"

#include "core/StreamUtils.h"
#include "core/types/DateTime.h"
#include "database/DBAccess.h"
#include "platform/fb/FBTransaction.h"
#include "reports/PELXPrintdm.h"

#include <QDateTime>
#include <QSet>

namespace {

// Runs aWork in one transaction of its own: committed when aWork returns,
// rolled back when it raises.
template <class TWork>
void InTransaction(TDBAccess& aDB, TWork&& aWork)
{
    TGivenOrOwnTransaction tx(aDB.IBConn(), nullptr);
    aWork(tx.Tx());
    tx.Done();
}

}   // namespace

QString JoinCalculatorTitles(const QStringList& aTitles)
{
    QStringList distinct;
    for (const QString& title : aTitles)
    {
        const QString name = title.isEmpty() ? QString::fromLatin1(UnassignedCalculatorTitle) : title;
        if (!distinct.contains(name))
            distinct << name;
    }
    return distinct.join(QStringLiteral(", "));
}

int WriteReportArchiveRow(TDBAccess& aDB, int aClientID, const QByteArray& aPdf, const QString& aCalculator,
                          const QStringList& aPrintedReports)
{
    const QByteArray compressed = CompressBytes(aPdf);
    int id = 0;
    InTransaction(aDB, [&](TFBTransaction* aTx) {
        id = aDB.NextID(QStringLiteral("GEN_REPORTARCHIVE_ID"), aTx);
        aDB.Exec(TDBAccess::BuildInsert(QStringLiteral("ReportArchive"),
                                        QStringLiteral("Client_Id,Print_Datetime,Print_Archive,Calculator,"
                                                       "Printed_Reports,Encrypted,Compressed,ArchiveErased,"
                                                       "ArchiveType_ID,ReportArchive_Id")),
                 {{QStringLiteral("Client_Id"), aClientID},
                  {QStringLiteral("Print_Datetime"), DateTimeToQDateTime(Now())},
                  {QStringLiteral("Print_Archive"), compressed},
                  {QStringLiteral("Calculator"), aCalculator},
                  {QStringLiteral("Printed_Reports"), aPrintedReports.join(QStringLiteral("\r\n"))},
                  {QStringLiteral("Encrypted"), QStringLiteral("F")},
                  {QStringLiteral("Compressed"), QStringLiteral("T")},
                  {QStringLiteral("ArchiveErased"), QStringLiteral("F")},
                  {QStringLiteral("ArchiveType_ID"), 1},
                  {QStringLiteral("ReportArchive_Id"), id}},
                 aTx);
    });
    return id;
}

void WriteReportLog(TDBAccess& aDB, int aClientID, const QStringList& aReportTypes)
{
    if (aClientID == 0)
        return;
    QStringList types;
    QSet<QString> seen;
    for (const QString& type : aReportTypes)
        if (!seen.contains(type.toUpper()))
        {
            seen.insert(type.toUpper());
            types << type;
        }
    if (types.isEmpty())
        return;
    InTransaction(aDB, [&](TFBTransaction* aTx) {
        const QString sql = TDBAccess::BuildInsert(
            QStringLiteral("ReportLogInfo"), QStringLiteral("Client_Id,Report_Timestamp,ReportType,ReportLog_Id"));
        for (const QString& type : std::as_const(types))
            aDB.Exec(sql,
                     {{QStringLiteral("Client_Id"), aClientID},
                      {QStringLiteral("Report_Timestamp"), DateTimeToQDateTime(Now())},
                      {QStringLiteral("ReportType"), type},
                      {QStringLiteral("ReportLog_Id"), aDB.NextID(QStringLiteral("GEN_REPORTLOG_ID"), aTx)}},
                     aTx);
    });
}

void WritePrintEventLog(TDBAccess& aDB, TPELXCalculatorREportCountLog& aLog)
{
    if (aLog.Count() == 0)
        return;
    InTransaction(aDB, [&](TFBTransaction* aTx) {
        // Event_DateTime is left out: the table's insert trigger stamps it.
        const QString eventSql = TDBAccess::BuildInsert(QStringLiteral("PrintEventLog"),
                                                        QStringLiteral("ReportType,CoverId,PrintEvent_Id,Version_ID"));
        const QString reportSql = TDBAccess::BuildInsert(QStringLiteral("PrintEventLogReports"),
                                                         QStringLiteral("Report_Id,PrintCount,PrintEvent_Id"));
        for (int i = 0; i < aLog.Count(); ++i)
        {
            const TPELXReportTypeReportCounts* entry = aLog[i];
            const int eventID = aDB.NextID(QStringLiteral("GEN_PRINTEVENT_ID"), aTx);
            aDB.Exec(eventSql,
                     {{QStringLiteral("ReportType"), entry->ReportType()},
                      {QStringLiteral("CoverId"), entry->CoverID()},
                      {QStringLiteral("PrintEvent_Id"), eventID},
                      {QStringLiteral("Version_ID"), 1}},
                     aTx);
            for (int r = 0; r < entry->Count(); ++r)
                aDB.Exec(reportSql,
                         {{QStringLiteral("Report_Id"), (*entry)[r]->ReportID()},
                          {QStringLiteral("PrintCount"), (*entry)[r]->PrintCount()},
                          {QStringLiteral("PrintEvent_Id"), eventID}},
                         aTx);
        }
    });
    aLog.Clear();
}
