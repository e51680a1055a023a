/*
 * Serves the reports database to the print windows and keeps the records of a print job. The
 * loading methods connect on first use through CheckConnected, then read in a read-only
 * transaction: list rows become report entries through AddReportFromRow, and templates are fetched
 * by ID. Beside the catalogue stand the list of child reports, with page ranges and table of
 * contents entries, and a log counting reports by type and cover. The cover and contents pipelines
 * call back into the catalogue for their values, the contents rows coming from the child report
 * list.
 */
#include "reports/PELXPrintdm.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/DBConnParams.h"
#include "core/INIFileConfig.h"
#include "core/IUi.h"
#include "core/Tracing.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "database/PELXPrintClass.h"
#include "database/SetupReportsClass.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/report/ReportPipeline.h"
#include "platform/trace/Trace.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

namespace {

// The machine settings configure the catalogue's connection through this.
class TSupportConnSetup : public IDBConnSetup
{
public:
    explicit TSupportConnSetup(TFBConnection& aConn) : FConn(aConn) {}
    bool Connected() const override { return FConn.Connected(); }
    void Disconnect() override { FConn.Disconnect(); }
    void SetConnParams(const TDBConnParams& aParams) override
    {
        const QString server = aParams.Server.trimmed();
        // Firebird takes a remote database as "server:path": TCP/IP with server " srv " gives
        // "srv:" and the path. Another protocol or a blank server leaves the path alone, which
        // opens the file locally.
        FConn.SetDatabase(aParams.Protocol == dbpTCPIP && !server.isEmpty() ? server + ':' + aParams.Path
                                                                            : aParams.Path);
        FConn.SetUserName(aParams.UserName.isEmpty() ? QStringLiteral("SYSDBA") : aParams.UserName);
        FConn.SetPassword(aParams.Password);
    }

private:
    TFBConnection& FConn;
};

void TraceCatalog(const QString& aMsg)
{
    if (TracingOn)
        SendCategoryLogMsg(QStringLiteral("Reports"), TTraceColor(), aMsg);
}

// Flags are stored as "T" or something else. A lower-case "t" and a column the table does not have
// both read as false.
bool FlagField(const TFBStatement& aCursor, const char* aName)
{
    const TFBField* f = aCursor.FindField(QLatin1String(aName));
    return f && f->AsTrimmedString() == QLatin1String("T");
}

// Together with IntField this lets "select *" work on a table that lacks a column: the value is
// then empty, or 0 for a number.
QString TextField(const TFBStatement& aCursor, const char* aName)
{
    const TFBField* f = aCursor.FindField(QLatin1String(aName));
    return f ? f->AsTrimmedString() : QString();
}

int IntField(const TFBStatement& aCursor, const char* aName)
{
    const TFBField* f = aCursor.FindField(QLatin1String(aName));
    return f ? f->AsInteger() : 0;
}

// Delphi's variant equality for report IDs: numbers by value, a number and
// a text by the text's number, texts exactly, Null only with Null.
bool SameVariant(const QVariant& a, const QVariant& b)
{
    // Settled first, because a null number may still convert to 0 and would then match the ID 0.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (aText && bText)
        return a.toString() == b.toString();
    // The number 2000 and the text "2000" both give 2000.0 and match. Two texts never get here, so
    // "02" and "2" differ although the number 2 equals either.
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    if (okA && okB)
        return x == y;
    // Reached when at least one side is no number, for example 2000 against "20a".
    return a == b;
}

}   // namespace

// Anything but 1 becomes 0, so 7 or -1 give 0. The result is also used as an index into the
// two-way table of disclaimer page IDs and must stay 0 or 1.
int OrientationFromColumn(int aValue)
{
    return aValue == 1 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// child reports

TChildReportItem::TChildReportItem(const QVariant& aReportID, bool aIncludeInTOC, TppChildReport* aChildReport,
                                   const QString& aReportName, const QString& aCategory)
    : FReportID(aReportID), FCategory(aCategory), FReportName(aReportName), FChildReport(aChildReport),
      FIncludeInTOC(aIncludeInTOC)
{}

// Pages count from 1, and a start below that means the report has not been placed yet. Start 3
// with end 3, or with an end not yet set, gives "3"; start 3 with end 5 gives "3 - 5".
QString TChildReportItem::PageDescrip() const
{
    if (FStartPage < 1)
        return QStringLiteral("pending");
    if (FStartPage >= FEndPage)
        return QString::number(FStartPage);
    return QStringLiteral("%1 - %2").arg(FStartPage).arg(FEndPage);
}

TChildReportItem* TChildReportItems::Add(const QVariant& aReportID, bool aIncludeInTOC, TppChildReport* aChildReport,
                                         const QString& aReportName, const QString& aCategory)
{
    auto* item = new TChildReportItem(aReportID, aIncludeInTOC, aChildReport, aReportName, aCategory);
    TObjectList<TChildReportItem>::Add(item);
    return item;
}

// The first match counts, -1 when there is none. The ID may be passed as number or text, since
// SameVariant compares the two by value.
int TChildReportItems::IndexOfReportID(const QVariant& aReportID) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameVariant(Items(i)->ReportID(), aReportID))
            return i;
    return -1;
}

// Gives the number of valid indexes for GetTOCItems, which run from 0 to one less than this.
int TChildReportItems::TOCCount() const
{
    int count = 0;
    for (TChildReportItem* item : *this)
        if (item->IncludeInTOC())
            ++count;
    return count;
}

// aIndex counts only the items shown in the table of contents. With A shown, B not shown and C
// shown, index 1 gives C and index 2 gives null.
TChildReportItem* TChildReportItems::GetTOCItems(int aIndex) const
{
    if (aIndex < 0)
        return nullptr;
    int n = 0;
    // n goes up for shown items alone, because the left side of && is tested first; swapping the
    // two conditions would count the others too.
    for (TChildReportItem* item : *this)
        if (item->IncludeInTOC() && n++ == aIndex)
            return item;
    return nullptr;
}

// ---------------------------------------------------------------------------
// report counts

TPELXReportTypeReportCounts::TPELXReportTypeReportCounts(const QString& aReportType, const QString& aCoverID,
                                                         const QString& aReportID)
    : FReportType(aReportType), FCoverID(aCoverID)
{
    // An empty ID makes an entry without reports, which the merge of two logs relies on.
    if (!aReportID.isEmpty())
        Add(aReportID);
}

// IDs compare without regard to case. Add looks here before it appends, so an ID it has entered
// occurs once and the backward search does not affect the result.
TPELXPrintReportCount* TPELXReportTypeReportCounts::FindByReportID(const QString& aReportID) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->ReportID().compare(aReportID, Qt::CaseInsensitive) == 0)
            return Items(i);
    return nullptr;
}

// A repeated ID raises the count it already has instead of making a second one.
TPELXPrintReportCount* TPELXReportTypeReportCounts::Add(const QString& aReportID)
{
    if (TPELXPrintReportCount* count = FindByReportID(aReportID))
    {
        count->IncCount();
        return count;
    }
    auto* count = new TPELXPrintReportCount(aReportID);
    // The base class must be named, since the Add of this class hides the inherited one.
    TObjectList<TPELXPrintReportCount>::Add(count);
    return count;
}

// An entry is identified by type and cover together: the same report type printed with another
// cover has an entry of its own.
TPELXReportTypeReportCounts* TPELXCalculatorREportCountLog::FindByReportType(const QString& aReportType,
                                                                             const QString& aCoverID) const
{
    for (int i = Count() - 1; i >= 0; --i)
    {
        TPELXReportTypeReportCounts* entry = Items(i);
        if (entry->ReportType().compare(aReportType, Qt::CaseInsensitive) == 0 &&
            entry->CoverID().compare(aCoverID, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

TPELXReportTypeReportCounts* TPELXCalculatorREportCountLog::Add(const QString& aReportType, const QString& aCoverID,
                                                                const QString& aReportID)
{
    if (TPELXReportTypeReportCounts* entry = FindByReportType(aReportType, aCoverID))
    {
        entry->Add(aReportID);
        return entry;
    }
    auto* entry = new TPELXReportTypeReportCounts(aReportType, aCoverID, aReportID);
    TObjectList<TPELXReportTypeReportCounts>::Add(entry);
    return entry;
}

void TPELXCalculatorREportCountLog::Add(const TPELXCalculatorREportCountLog& aLog)
{
    if (&aLog == this)
        return;   // merging a log into itself would count every report twice
    for (TPELXReportTypeReportCounts* other : aLog)
    {
        // Skipped so that an entry without reports does not create an empty one here.
        if (other->Count() == 0)
            continue;
        TPELXReportTypeReportCounts* entry = FindByReportType(other->ReportType(), other->CoverID());
        if (!entry)
        {
            // Made with an empty ID, so the constructor counts nothing; the loop below adds the
            // reports for new and existing entries alike.
            entry = new TPELXReportTypeReportCounts(other->ReportType(), other->CoverID(), QString());
            TObjectList<TPELXReportTypeReportCounts>::Add(entry);
        }
        for (TPELXPrintReportCount* count : *other)
            entry->Add(count->ReportID());
    }
}

// ---------------------------------------------------------------------------
// the catalogue

TdmPELXPrint::TdmPELXPrint()
    : FConn(std::make_unique<TFBConnection>()),
      FplCalcMethodConfig(std::make_unique<TppJITPipeline>(QStringLiteral("plCalcMethodConfig"))),
      FplReportCover(std::make_unique<TppJITPipeline>(QStringLiteral("plReportCover"))),
      FplTableOfContents(std::make_unique<TppJITPipeline>(QStringLiteral("plTableOfContents"))),
      FReportIcons(std::make_unique<TPELXReportIcons>())
{
    // Gives the connection its settings only; CheckConnected opens it when something is first
    // read.
    ConfigConnection();

    for (const char* name : {"Taxes", "MarginalTaxes", "CTW", "Exclusion", "ROR"})
        FplCalcMethodConfig->DefineField(QLatin1String(name));
    // Nothing is answered for the calculation method.
    FplCalcMethodConfig->OnGetFieldValue = [](const QString&) { return QVariant(); };

    struct TFieldDef
    {
        const char* Name;
        TppDataType Type;
        int Length;
    };
    // A field added here needs a branch in CoverValue, or in CoverPicture for a graphic; otherwise
    // the template gets a null value or an empty picture.
    static const TFieldDef coverFields[] = {
        {"CoverTitle", dtString, 255},
        {"CoverSubTitle", dtString, 255},
        {"ShowTitle", dtBoolean, 10},
        {"ShowClientInfo", dtBoolean, 10},
        {"CoverDisclaimer", dtMemo, 10},
        {"HasFooterLeftImage", dtBoolean, 10},
        {"FooterLeftImage", dtGraphic, 10},
        {"FooterLeftImageHeight", dtInteger, 10},
        {"FooterLeftImageWidth", dtInteger, 10},
        {"HasCorpAddress", dtBoolean, 10},
        {"CorpAddress", dtMemo, 10},
        {"HasFooterLeftSerial", dtBoolean, 10},
        {"FooterLeftSerialNumber", dtString, 60},
        {"ShowCustomCoverImage", dtBoolean, 10},
        {"CustomCoverImage", dtGraphic, 10},
    };
    for (const TFieldDef& f : coverFields)
        FplReportCover->DefineField(QLatin1String(f.Name), f.Type, f.Length);
    // The callbacks hold this object's address, so the catalogue must stay in place for as long as
    // its pipelines are used.
    FplReportCover->OnGetFieldValue = [this](const QString& aFieldName) { return CoverValue(aFieldName); };
    FplReportCover->OnGetFieldAsPicture = [this](const QString& aFieldName) { return CoverPicture(aFieldName); };

    FplTableOfContents->DefineField(QStringLiteral("Category"), dtString, 100);
    FplTableOfContents->DefineField(QStringLiteral("ReportName"), dtString, 255);
    FplTableOfContents->DefineField(QStringLiteral("PageDescrip"), dtString, 20);
    FplTableOfContents->DefineField(QStringLiteral("HasCategory"), dtBoolean);
    // No rows to begin with. Each row stands for one contents entry: TOCValue uses the pipeline's
    // record index as the index for GetTOCItems.
    FplTableOfContents->SetRecordCount(0);
    FplTableOfContents->OnGetFieldValue = [this](const QString& aFieldName) { return TOCValue(aFieldName); };

    // A build may carry a cover disclaimer and a cover logo; the standard
    // program carries neither.
    QFile disclaimer(QStringLiteral(":/reports/REPORT_COVER_DISCLAIMER"));
    if (disclaimer.open(QIODevice::ReadOnly))
        FCoverDisclaimer = QString::fromUtf8(disclaimer.readAll());
    // Without the resource the image stays null, and HasFooterLeftImage then answers false.
    FCoverImage = QImage(QStringLiteral(":/reports/REPORT_COVER_LOGO"), "JPG");
}

TdmPELXPrint::~TdmPELXPrint()
{
    // An exception leaving a destructor would end the program, so a failed disconnect is dropped
    // here.
    try
    {
        if (FConn->Connected())
        {
            FConn->Disconnect();
            TraceCatalog(QStringLiteral("DB Disconnected"));
        }
    }
    catch (const Exception&)
    {}
}

void TdmPELXPrint::ConfigConnection()
{
    // The adapter refers to FConn and lives for this call only; it offers no way to connect, just
    // to disconnect and to set parameters.
    TSupportConnSetup setup(*FConn);
    GetINIFileConfig()->ConfigSupportConn(setup, tdbctReports, QLatin1String(ReportsDBFileName));
}

// Null when there is no configuration, no "Reports" part or one of another type. Callers then use
// a TReportsSetup made with null for the default settings.
TReportsSetup* TdmPELXPrint::ReportSetup() const
{
    TConfig* config = GetConfig();
    return config ? dynamic_cast<TReportsSetup*>(config->GetBaseConfig(QStringLiteral("Reports"))) : nullptr;
}

// Must run before a method starts its transaction. After a failure each later call tries to
// connect again; only the message is held back, and the EAbort still stops the caller.
void TdmPELXPrint::CheckConnected()
{
    if (FConn->Connected())
        return;
    try
    {
        FConn->Connect();
    }
    catch (const EFBError& e)
    {
        const QString msg = QStringLiteral("Exception occurred trying to open %1: %2")
                                .arg(QLatin1String(ReportsDBFileName), e.Message());
        TraceCatalog(msg);
        // Every report list of a print job asks; the agent hears it once.
        if (!FConnectMessageShown)
        {
            // Set before the message appears, so that a call arriving while it is open does not
            // show a second one.
            FConnectMessageShown = true;
            Ui().ShowError(QStringLiteral("Reports Database"), msg);
        }
        throw EAbort(msg);
    }
    // Runs after a newly made connection only, as an open one returned at the top.
    AfterConnect();
}

void TdmPELXPrint::AfterConnect()
{
    // Looked up again for each connection, because the ICON column is not present in all report
    // databases.
    FHasPreviewImages = ColumnExists(QStringLiteral("REPORTS"), QStringLiteral("ICON"));
    TraceCatalog(QStringLiteral("Report DB Connected"));
}

bool TdmPELXPrint::ColumnExists(const QString& aTable, const QString& aColumn)
{
    // Asks Firebird's system tables. A filled RDB$Base_Field marks a view's column and a set
    // system flag a built-in one, so both are left out. Names are compared in capitals on both
    // sides, and the answer is whether a row came back.
    return SelectRow(*FConn,
                     QStringLiteral("select first 1 Rl.RDB$FIELD_NAME\r"
                                    "from RDB$relation_fields Rl, RDB$Fields Fl\r"
                                    "where Rl.RDB$Field_Source = Fl.RDB$Field_Name\r"
                                    "and (Rl.RDB$Base_Field is null) and (Rl.RDB$System_Flag = 0)\r"
                                    "and Upper(Rl.RDB$Relation_Name) = :TableName\r"
                                    "and Upper(Rl.RDB$Field_Name) = :ColumnName"),
                     {{QStringLiteral("TableName"), CheckSQLName(aTable).toUpper()},
                      {QStringLiteral("ColumnName"), CheckSQLName(aColumn).toUpper()}})
        .has_value();
}

std::unique_ptr<TFBTransaction> TdmPELXPrint::CreateTransaction(bool aReadOnly)
{
    TFBTransactionOptions options;
    options.ReadOnly = aReadOnly;
    return std::make_unique<TFBTransaction>(*FConn, options);
}

// The cursor works on aTx, so callers declare the transaction first; locals are destroyed in
// reverse order and the cursor goes before it.
std::unique_ptr<TFBStatement> TdmPELXPrint::CreateCursor(TFBTransaction& aTx, const QString& aSQL)
{
    return std::make_unique<TFBStatement>(*FConn, &aTx, aSQL);
}

QString TdmPELXPrint::GetDefaultReportListSQL(int aFieldSet, bool aCategoryCondition)
{
    QString conditions;
    // With the debug switch on, reports marked as not visible are listed as well.
    if (!DebugSwitchOn())
        conditions += QStringLiteral("and Visible = 'T'\r");
    // The query has a :Category parameter only in this case, and the caller then has to set it;
    // :ReportType is needed each time.
    if (aCategoryCondition)
        conditions += QStringLiteral(" and Category = :Category\r");
    const QString sql =
        QStringLiteral("Select %1\rfrom Reports\rwhere TypeOfReport = :ReportType\r"
                       "and IsParentReport = 'F'\r%2order by ReportOrder\r")
            .arg(aFieldSet == 1 ? QStringLiteral("Report_ID, ReportOrder, Params") : QStringLiteral("*"), conditions);
    if (TracingOn)
        SendCategoryLogMsg(QStringLiteral("SQL"), TTraceColor(), sql);
    return sql;
}

void TdmPELXPrint::LoadDBReports(IPELXReportList& aCalcReport, const TPELXEnableReport& aEnable, bool aAllReports,
                                 const QString& aReportType)
{
    // An empty function means no filter: AddReportFromRow tests it before calling and then accepts
    // each row.
    const TPELXEnableReport filter = aAllReports ? TPELXEnableReport() : aEnable;
    CheckConnected();
    auto tx = CreateTransaction(true);
    auto q = CreateCursor(*tx, GetDefaultReportListSQL(0, false));
    // Passed in capitals because the query compares TypeOfReport exactly as stored.
    q->ParamByName(QStringLiteral("ReportType")).SetString(aCalcReport.ReportType().toUpper());
    // The index -1 lets each row's own CATEGORY decide, adding the category when the list lacks
    // it.
    for (q->Open(); !q->Eof(); q->Next())
        AddReportFromRow(aCalcReport, *q, -1, filter, aReportType);
    q->Close();
    tx->Commit();   // a failure above leaves the transaction to roll back
}

TCalculatorReport* TdmPELXPrint::AddReportFromRow(IPELXReportList& aCalcReport, const TFBStatement& aCursor,
                                                  int aCategoryIndex, const TPELXEnableReport& aEnable,
                                                  const QString& aReportType)
{
    QStringList properties;
    if (const TFBField* f = aCursor.FindField(QStringLiteral("PROPERTIES")); f && !f->IsNull())
    {
        QString text = f->AsText();
        // CR LF goes first, so that it does not turn into two line ends and put empty lines among
        // the properties.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        properties = text.split(QLatin1Char('\n'));
        // A final line end leaves an empty last piece: "a\r\nb\r\n" splits into "a", "b" and "",
        // and the last is dropped. An empty text splits into one empty piece and so ends as no
        // properties.
        if (properties.last().isEmpty())
            properties.removeLast();
    }
    QString reportName = TextField(aCursor, "REPORTNAME");
    QString category = TextField(aCursor, "CATEGORY");
    // Asked before the list is touched, so a refused row does not leave an empty category behind.
    if (aEnable && !aEnable(aReportType, category, reportName, properties))
        return nullptr;
    // The default list query already leaves parent reports out, but the disclaimer page's query
    // does not.
    if (FlagField(aCursor, "ISPARENTREPORT"))
        return nullptr;
    const QString reportID = TextField(aCursor, "REPORT_ID");
    const auto orientation = static_cast<TPrinterOrientation>(OrientationFromColumn(IntField(aCursor, "ORIENTATION")));
    const int categoryIndex = aCategoryIndex >= 0 ? aCategoryIndex : aCalcReport.FindOrAddCategory(category);
    TCalculatorReport* report = aCalcReport.AddReport(categoryIndex);

    const int parentID = IntField(aCursor, "PARENTREPORT_ID");
    const TFBField* revised = aCursor.FindField(QStringLiteral("REVISEDDATE"));
    QString propertiesText;
    // Put together again with CR LF after each line, the last one included, whatever line ends the
    // database held: "a\nb" becomes "a\r\nb\r\n".
    for (const QString& line : properties)
        propertiesText += line + QStringLiteral("\r\n");
    // A missing revision date is passed as 0, and parent ID 0 as an empty text, meaning no parent.
    report->SetValues(reportID, propertiesText, reportName, TextField(aCursor, "PARAMS"),
                      revised && !revised->IsNull() ? revised->AsDateTime() : TDateTime(0),
                      /*aRequired*/ false, FlagField(aCursor, "STANDALONE"), TextField(aCursor, "GROUPNAME"),
                      trsDBReport, FlagField(aCursor, "VISIBLE"), FlagField(aCursor, "CLEARPARENTMARGINS"),
                      /*aIsParentReport*/ false, parentID == 0 ? QString() : QString::number(parentID),
                      FlagField(aCursor, "FIXED_ORIENTATION"), orientation, /*aAllowTOC*/ true);

    const TFBField* iconUpdated = aCursor.FindField(QStringLiteral("ICON_UPDATED"));
    const TFBField* icon = aCursor.FindField(QStringLiteral("ICON"));
    // An icon is taken only when its update date is set. On a database without these columns both
    // lookups give null and the step is passed over.
    if (iconUpdated && !iconUpdated->IsNull() && icon)
    {
        QByteArray bytes = icon->AsBlob();
        // The buffer reads straight from bytes, which therefore has to be declared before it and
        // live as long.
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        FReportIcons->Add(reportID, &stream, orientation);
    }
    return report;
}

void TdmPELXPrint::LoadCustomDisclaimer(IPELXReportList& aCalcReport, int aOrientation)
{
    // Stands in when no report settings exist, so the rules below need no null test.
    TReportsSetup defaults(nullptr);
    const TReportsSetup* setup = ReportSetup();
    if (!setup)
        setup = &defaults;
    if (setup->DisclaimerPageInclusion() == dpoDoNotShow)
        return;
    CheckConnected();
    auto tx = CreateTransaction(true);
    // The ID comes from the program's own table and not from input, so it is put into the text
    // directly; the index is 0 or 1 for any aOrientation.
    auto q = CreateCursor(*tx, QStringLiteral("Select * from Reports where Report_ID = ") +
                                   QLatin1String(DisclaimerPageReportIDs[OrientationFromColumn(aOrientation)]));
    q->Open();
    // Without the row there is nothing to add: an entry without an ID could
    // only fail when it is printed.
    if (q->Eof())
    {
        TraceCatalog(QStringLiteral("Disclaimer page %1 missing from the reports database")
                         .arg(QLatin1String(DisclaimerPageReportIDs[OrientationFromColumn(aOrientation)])));
        tx->Commit();
        return;
    }
    // Reports are added to existing categories by index, so the number of categories does not
    // change during the loop.
    const int count = aCalcReport.CategoryCount();
    for (int i = 0; i < count; ++i)
    {
        // The disclaimer goes only into categories that already have reports and hold none that
        // stand alone.
        if (aCalcReport.CategoryHasStandaloneReports(i) || !aCalcReport.CategoryHasReports(i))
            continue;
        // The cursor stays on its single row, so each category gets its own entry made from the
        // same data. The empty filter means the calculator is not asked.
        TCalculatorReport* report = AddReportFromRow(aCalcReport, *q, i, TPELXEnableReport(), QString());
        if (!report)
            continue;
        if (setup->DisclaimerPageInclusion() == dpoRequired)
            report->SetRequired(true);
        // With any other location the page stays where AddReport put it.
        if (setup->DisclaimerPageLocation() == dplFirst)
            aCalcReport.MoveReportToFront(i, report);
    }
    q->Close();
    tx->Commit();
}

void TdmPELXPrint::LoadDBReport(int aReportID, QIODevice& aStream, TDateTime& aRevisedDate)
{
    // The template is read completely before anything is written, so a failed read leaves aStream
    // untouched.
    const QByteArray bytes = LoadDBReport(aReportID, aRevisedDate);
    // A short write counts as a failure too, since half a template could not be used.
    if (aStream.write(bytes) != bytes.size())
        throw EWriteError(
            QStringLiteral("The report template %1 cannot be written: %2").arg(aReportID).arg(aStream.errorString()));
}

QByteArray TdmPELXPrint::LoadDBReport(int aReportID, TDateTime& aRevisedDate)
{
    CheckConnected();
    auto tx = CreateTransaction(true);
    tx->Start();
    auto q = CreateCursor(
        *tx, QStringLiteral("Select TheReport, RevisedDate from Reports where REPORT_ID = %1").arg(aReportID));
    int rows = 0;
    QByteArray bytes;
    TDateTime revised = 0;
    for (q->Open(); !q->Eof(); q->Next())
    {
        // Further rows are counted but not read; the count goes into the message, where [2000, 0]
        // means the report is missing and [2000, 2] that the ID occurs twice.
        if (++rows > 1)
            continue;
        bytes = q->Field(0).AsBlob();
        revised = q->Field(1).IsNull() ? TDateTime(0) : q->Field(1).AsDateTime();
    }
    if (rows != 1)
        throw Exception(
            QStringLiteral("Unable to load database report. Report_ID not found [%1, %2]").arg(aReportID).arg(rows));
    q->Close();
    tx->Commit();
    // Assigned last, so the caller's date keeps its value when the method raises.
    aRevisedDate = revised;
    return bytes;
}

bool TdmPELXPrint::ReportIDExists(const QString& aReportID)
{
    const int id = StrToInt(aReportID);
    CheckConnected();
    auto tx = CreateTransaction(true);
    tx->Start();
    auto q = CreateCursor(*tx, QStringLiteral("Select count(*) from Reports where Report_ID = :ReportID"));
    q->ParamByName(QStringLiteral("ReportID")).SetInt(id);
    q->Open();
    // count(*) returns one row even when nothing matches, so the field can be read without testing
    // for the end.
    const bool exists = q->Field(0).AsInteger() > 0;
    q->Close();
    tx->Commit();
    return exists;
}

void TdmPELXPrint::GetCoverPageInfo(TPELXReportIcons& aCoverIcons, bool aIncludeIcons)
{
    CheckConnected();
    auto tx = CreateTransaction(true);
    // Both cover pages: the portrait one is as much a cover as the
    // landscape one.
    auto q = CreateCursor(*tx, QStringLiteral("Select * from Reports where Report_ID in (%1, %2) order by Report_ID")
                                   .arg(QLatin1String(CoverPageReportIDs[0]), QLatin1String(CoverPageReportIDs[1])));
    for (q->Open(); !q->Eof(); q->Next())
    {
        const auto orientation = static_cast<TPrinterOrientation>(OrientationFromColumn(IntField(*q, "ORIENTATION")));
        const QString id = TextField(*q, "REPORT_ID");
        const TFBField* icon = q->FindField(QStringLiteral("ICON"));
        // Without icons wanted, or without an ICON column, the entry still goes in with its ID and
        // orientation, which is all GetCoverPageProp needs.
        if (aIncludeIcons && icon)
        {
            QByteArray bytes = icon->AsBlob();
            QBuffer stream(&bytes);
            stream.open(QIODevice::ReadOnly);
            aCoverIcons.Add(id, &stream, orientation);
        }
        else
            aCoverIcons.Add(id, nullptr, orientation);
    }
    q->Close();
    tx->Commit();
}

std::unique_ptr<TPELXReportIcon> TdmPELXPrint::GetCoverPageProp(const QString& aReportID)
{
    TPELXReportIcons icons;
    GetCoverPageInfo(icons, false);
    TPELXReportIcon* icon = icons.GetByID(aReportID);
    if (!icon)
        return nullptr;
    // The list is local and ends with this method; Extract takes the entry out first, so it passes
    // to the caller.
    return icons.Extract(icon);
}

TDateTime TdmPELXPrint::LastUpdated()
{
    try
    {
        CheckConnected();
        auto tx = CreateTransaction(true);
        auto q = CreateCursor(*tx, QStringLiteral("Select Max(RevisedDate) from Reports"));
        q->Open();
        // Max over an empty table gives one row holding null, which becomes 0 just like a missing
        // row.
        const TDateTime result = q->Eof() || q->Field(0).IsNull() ? TDateTime(0) : q->Field(0).AsDateTime();
        q->Close();
        tx->Commit();
        return result;
    }
    catch (const Exception& e)
    {
        // A failure is traced and answered with 0 as well, so callers cannot tell it from a
        // database without revision dates.
        TraceCatalog(QStringLiteral("LastUpdated: ") + e.Message());
        return 0;
    }
}

void TdmPELXPrint::BeforePrint()
{
    FCustomCoverImage = QImage();
}

// Names compare without regard to case. A name no branch knows gives a null value, and so do the
// picture fields, which CoverPicture answers.
QVariant TdmPELXPrint::CoverValue(const QString& aFieldName) const
{
    auto is = [&](const char* aName) { return aFieldName.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0; };
    if (is("CoverTitle"))
        return FCoverTitle;
    if (is("CoverSubTitle"))
        return FCoverSubTitle;
    if (is("ShowTitle"))
    {
        const TReportsSetup* setup = ReportSetup();
        // Read from the settings at each request, so a change shows in the next cover; without
        // settings the default applies.
        return setup ? setup->ShowReportTitleOnCover() : TReportsSetup(nullptr).ShowReportTitleOnCover();
    }
    if (is("ShowClientInfo"))
        return FShowClientInfoOnCover;
    if (is("CoverDisclaimer"))
        return FCoverDisclaimer;
    // Derived from the image itself, so the flag and the picture from CoverPicture cannot
    // disagree.
    if (is("HasFooterLeftImage"))
        return !FCoverImage.isNull();
    if (is("FooterLeftImageHeight") || is("FooterLeftImageWidth"))
        return 0;
    if (is("HasCorpAddress") || is("HasFooterLeftSerial") || is("ShowCustomCoverImage"))
        return false;
    if (is("CorpAddress") || is("FooterLeftSerialNumber"))
        return QString();
    return QVariant();
}

// Only the footer image on the left has a picture; other names, CustomCoverImage among them, get
// an empty one.
QImage TdmPELXPrint::CoverPicture(const QString& aFieldName) const
{
    if (aFieldName.compare(QLatin1String("FooterLeftImage"), Qt::CaseInsensitive) == 0)
        return FCoverImage;
    return QImage();
}

QVariant TdmPELXPrint::TOCValue(const QString& aFieldName) const
{
    if (!FChildReports)
        return QVariant();
    // The pipeline's current row picks the contents entry. Without a child report list, or with a
    // row beyond its entries, each field is null. PageDescrip is worked out when asked for, so it
    // reads "pending" until the item has its start page.
    const TChildReportItem* item = FChildReports->GetTOCItems(FplTableOfContents->RecordIndex());
    if (!item)
        return QVariant();
    auto is = [&](const char* aName) { return aFieldName.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0; };
    if (is("Category"))
        return item->Category();
    if (is("ReportName"))
        return item->ReportName();
    if (is("PageDescrip"))
        return item->PageDescrip();
    if (is("HasCategory"))
        return item->HasCategory();
    return QVariant();
}
