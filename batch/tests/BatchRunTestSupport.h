#pragma once
// What the tests of whole batch runs share: a report output that records
// what the run asks of it, and the preparation: the libraries the withholding
// scripts use, the plan fund types and the engine's need models registered
// (the run's participant calculator projects with them), and the languages
// database beside the report catalogue in aSupport (the reports of
// calculated participants read its texts). Call it under
// ASSERT_NO_FATAL_FAILURE.
#include "batch/BPRecords.h"
#include "batch/BPdmPrinting.h"
#include "batch/BatchProcDM.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/FundTypes.h"
#include "reports/LanguagesDatabase.h"
#include "reports/tests/CatalogTestSupport.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

inline void PrepareBatchRunTest(const QTemporaryDir& aSupport)
{
    ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries());
    RegisterPlanFundTypes();
    RegisterNeedModelClasses();
    BuildLanguagesDatabase(QFileInfo(ShippedReportsFolder()).absolutePath() + QStringLiteral("/languages"),
                           aSupport.filePath(QStringLiteral("KTWLanguages.FDB")));
}

// Records each report the run prints: the file it goes to, whether it
// opens and closes that file, its title and the values the calculation
// left in the client's warnings; and each file closed without a report.
class TBPRecordingOutput : public IBPReportOutput
{
public:
    struct TReport
    {
        QString File;
        bool Start, End;
        QString Title;
        QStringList Values;
        bool operator==(const TReport&) const = default;
    };
    bool PrintingToFile() const override { return true; }
    QString PrintDirectory() const override { return QStringLiteral("/out/"); }
    QString ReportFileName() const override { return FName; }
    void SetReportFileName(const QString& aValue) override { FName = aValue; }
    void SetStartPrintJob(bool aValue) override { FStart = aValue; }
    void SetEndPrintJob(bool aValue) override { FEnd = aValue; }
    void SetClientID(int) override {}
    bool PrintReport(const QString& aTitle, TdmBPPrinting& aPrinting, const QString&, QStringList&) override
    {
        Reports.push_back({FName, FStart, FEnd, aTitle,
                           aPrinting.ActiveClient() ? aPrinting.ActiveClient()->Warnings() : QStringList()});
        return true;
    }
    void CloseOpenFile(const QString& aLogName, QStringList&) override { Closed << FName + u'|' + aLogName; }
    std::vector<TReport> Reports;
    // The reports' files, and one letter a report for whether it opens
    // ("s") and ends ("e") its file ("-" for not).
    QStringList Files() const
    {
        QStringList files;
        for (const TReport& r : Reports)
            files << r.File;
        return files;
    }
    QString Starts() const { return Letters(&TReport::Start, u's'); }
    QString Ends() const { return Letters(&TReport::End, u'e'); }
    // Each file the run had closed without a report: "file|participant".
    QStringList Closed;

private:
    QString Letters(bool TReport::*aFlag, QChar aLetter) const
    {
        QString letters;
        for (const TReport& r : Reports)
            letters += r.*aFlag ? aLetter : u'-';
        return letters;
    }
    QString FName = QStringLiteral("/out/Batch.pdf");
    bool FStart = false, FEnd = false;
};
