#pragma once
// The report catalogue: the one connection to the reports database
// "KTWReports.FDB" (table Reports: every report template of every
// calculator with its listing data). The print window asks it to fill a
// calculator's report list, to add the disclaimer page, to load a template
// and to tell the cover page's orientation; it also serves the cover page
// and table-of-contents pipelines, the bookkeeping of a print job (child
// report items, report counts) and the date of the newest report.
//
// Owned by its user (the main window's print host). The connection is set up
// at creation by the machine settings (support folder or server, the
// switches "/SupportPath" and "/SupportServer") and opens on first use.
// When it cannot be opened the agent sees the message once; every call
// that needs the database then ends silently (EAbort), LastUpdated with 0.
// Each query runs in a transaction of its own, rolled back on failure;
// nothing read is cached except the preview icons LoadDBReports adds.
//
// The report lists being filled belong to the windows' layer: the catalogue
// fills them through IPELXReportList, which TPELXReportListOf adapts from
// the registry entry of the print window:
//
//   TPELXReportListOf<TPELXCalculatorReport> list(*calcReport);
//   catalogue.LoadDBReports(list, [calc](const QString& aType, const QString& aCategory,
//                                        QString& aName, QStringList& aProps) {
//       return calc->GetEnableReport(aType, aCategory, aName, aProps) == treTrue;
//   }, false, calc->ReportType());
//
// Window thread only.
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/ObjectList.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QIODevice;
class TCalculatorReport;
class TFBConnection;
class TFBStatement;
class TFBTransaction;
class TPELXReportIcon;
class TPELXReportIcons;
class TReportsSetup;
class TppChildReport;
class TppJITPipeline;

// The fixed report IDs, indexed by page orientation (0 portrait, 1 landscape).
inline constexpr const char* CoverPageReportIDs[2] = {"1206", "1447"};
inline constexpr const char* DisclaimerPageReportIDs[2] = {"1450", "1393"};

// The reports database's file name in the support folder.
inline constexpr const char* ReportsDBFileName = "KTWReports.FDB";

// The Orientation column: 1 is landscape, anything else portrait.
int OrientationFromColumn(int aValue);

// ---------------------------------------------------------------------------
// the report list being filled

class IPELXReportList
{
public:
    virtual ~IPELXReportList() = default;
    // The list's report type (matched in upper case against TypeOfReport).
    virtual QString ReportType() const = 0;
    virtual int CategoryCount() const = 0;
    virtual QString CategoryName(int aIndex) const = 0;
    virtual bool CategoryHasReports(int aIndex) const = 0;
    virtual bool CategoryHasStandaloneReports(int aIndex) const = 0;
    // The index of the category of that name (compared as the list compares
    // names), made at the end when missing.
    virtual int FindOrAddCategory(const QString& aName) = 0;
    // A new empty report appended to the category, owned by the list.
    virtual TCalculatorReport* AddReport(int aCategory) = 0;
    // Moves a report of the category to its first place.
    virtual void MoveReportToFront(int aCategory, TCalculatorReport* aReport) = 0;
};

// IPELXReportList over a registry entry with Categories() (Add(name),
// IndexByName, Count, operator[] giving categories with Name(),
// HasReports(), HasStandaloneReports() and Reports() with Add(),
// IndexOf and Move) and ReportType().
template <class TCalcReport>
class TPELXReportListOf : public IPELXReportList
{
public:
    explicit TPELXReportListOf(TCalcReport& aCalcReport) : FCalcReport(aCalcReport) {}
    QString ReportType() const override { return FCalcReport.ReportType(); }
    int CategoryCount() const override { return FCalcReport.Categories().Count(); }
    QString CategoryName(int aIndex) const override { return FCalcReport.Categories()[aIndex]->Name(); }
    bool CategoryHasReports(int aIndex) const override { return FCalcReport.Categories()[aIndex]->HasReports(); }
    bool CategoryHasStandaloneReports(int aIndex) const override
    {
        return FCalcReport.Categories()[aIndex]->HasStandaloneReports();
    }
    int FindOrAddCategory(const QString& aName) override
    {
        FCalcReport.Categories().Add(aName);
        return FCalcReport.Categories().IndexByName(aName);
    }
    TCalculatorReport* AddReport(int aCategory) override
    {
        return FCalcReport.Categories()[aCategory]->Reports().Add();
    }
    void MoveReportToFront(int aCategory, TCalculatorReport* aReport) override
    {
        auto& reports = FCalcReport.Categories()[aCategory]->Reports();
        const int index = reports.IndexOf(aReport);
        if (index > 0)
            reports.Move(index, 0);
    }

private:
    TCalcReport& FCalcReport;
};

// The calculator's answer whether it offers a catalogue report; it may
// change the report's name and properties.
using TPELXEnableReport = std::function<bool(const QString& aReportType, const QString& aCategory, QString& aReportName,
                                             QStringList& aProperties)>;

// ---------------------------------------------------------------------------
// child reports of a print job

class TChildReportItem
{
public:
    TChildReportItem(const QVariant& aReportID, bool aIncludeInTOC, TppChildReport* aChildReport,
                     const QString& aReportName, const QString& aCategory);

    const QVariant& ReportID() const { return FReportID; }
    const QString& Category() const { return FCategory; }
    const QString& ReportName() const { return FReportName; }
    // Not owned.
    TppChildReport* ChildReport() const { return FChildReport; }
    int StartPage() const { return FStartPage; }
    void SetStartPage(int aValue) { FStartPage = aValue; }
    int EndPage() const { return FEndPage; }
    void SetEndPage(int aValue) { FEndPage = aValue; }
    bool IncludeInTOC() const { return FIncludeInTOC; }
    void SetIncludeInTOC(bool aValue) { FIncludeInTOC = aValue; }
    // "pending" before the start page is known (below 1); the start page
    // alone when it is not below the end page; else "start - end".
    QString PageDescrip() const;
    bool HasCategory() const { return !FCategory.isEmpty(); }

private:
    QVariant FReportID;
    QString FCategory;
    QString FReportName;
    TppChildReport* FChildReport;
    int FStartPage = 0;
    int FEndPage = 0;
    bool FIncludeInTOC;
};

class TChildReportItems : public TObjectList<TChildReportItem>
{
public:
    TChildReportItem* Add(const QVariant& aReportID, bool aIncludeInTOC, TppChildReport* aChildReport,
                          const QString& aReportName, const QString& aCategory);
    // The first item whose report ID has the same value (a number and a
    // text that reads as that number are the same; texts compare exactly;
    // Null matches only Null); -1 when none.
    int IndexOfReportID(const QVariant& aReportID) const;
    // The items included in the table of contents.
    int TOCCount() const;
    // The aIndex-th (from 0) of those; null when there are fewer.
    TChildReportItem* GetTOCItems(int aIndex) const;
};

// ---------------------------------------------------------------------------
// report counts of a print job

class TPELXPrintReportCount
{
public:
    explicit TPELXPrintReportCount(const QString& aReportID) : FReportID(aReportID) {}
    const QString& ReportID() const { return FReportID; }
    int PrintCount() const { return FPrintCount; }
    void IncCount() { ++FPrintCount; }

private:
    QString FReportID;
    int FPrintCount = 1;
};

class TPELXReportTypeReportCounts : public TObjectList<TPELXPrintReportCount>
{
public:
    // The report ID is counted when not empty.
    TPELXReportTypeReportCounts(const QString& aReportType, const QString& aCoverID, const QString& aReportID);
    const QString& ReportType() const { return FReportType; }
    const QString& CoverID() const { return FCoverID; }
    // Counts one more print of the report (IDs compared ignoring case) or
    // appends it with count 1; returns its entry.
    TPELXPrintReportCount* Add(const QString& aReportID);
    // Searched from the last entry; null when none.
    TPELXPrintReportCount* FindByReportID(const QString& aReportID) const;

private:
    QString FReportType;
    QString FCoverID;
};

class TPELXCalculatorREportCountLog : public TObjectList<TPELXReportTypeReportCounts>
{
public:
    // Counts the report under the entry of that report type and cover ID
    // (both ignoring case), made when missing; returns the entry.
    TPELXReportTypeReportCounts* Add(const QString& aReportType, const QString& aCoverID, const QString& aReportID);
    // Merges another log: every report ID of each of its entries that
    // holds counts is counted once here.
    void Add(const TPELXCalculatorREportCountLog& aLog);
    // Searched from the last entry; null when none.
    TPELXReportTypeReportCounts* FindByReportType(const QString& aReportType, const QString& aCoverID) const;
};

// ---------------------------------------------------------------------------
// the catalogue

class TdmPELXPrint
{
public:
    // Sets up (does not open) the connection; see the file's head.
    TdmPELXPrint();
    // Clears the process's catalogue when it is this one.
    ~TdmPELXPrint();
    TdmPELXPrint(const TdmPELXPrint&) = delete;
    TdmPELXPrint& operator=(const TdmPELXPrint&) = delete;

    TFBConnection& ibConn() const { return *FConn; }
    // The connection set up again from the machine settings (closed first).
    void ConfigConnection();

    // ---- listing ----
    // Fills aCalcReport from table Reports: the rows of its report type (in
    // upper case) that are no parent templates and, without "/debug", are
    // visible, in ReportOrder. Without aEnable, or with aAllReports, every
    // such row is taken; otherwise only those aEnable accepts (asked with
    // aReportType). Rows with Icon_Updated add their icon to ReportIcons.
    void LoadDBReports(IPELXReportList& aCalcReport, const TPELXEnableReport& aEnable, bool aAllReports,
                       const QString& aReportType);
    // Adds the disclaimer page of the orientation (0 portrait, 1 landscape)
    // to every category that has reports and no stand-alone report,
    // following the settings (not shown, required or optional; first or
    // last place).
    void LoadCustomDisclaimer(IPELXReportList& aCalcReport, int aOrientation);
    // The list query: "Select <fields>" (fields "Report_ID, ReportOrder,
    // Params" for aFieldSet 1, else "*"), "from Reports", "where
    // TypeOfReport = :ReportType", "and IsParentReport = 'F'", the visible
    // condition (not with "/debug"), the category condition when asked,
    // "order by ReportOrder"; every line ended by a carriage return.
    static QString GetDefaultReportListSQL(int aFieldSet, bool aCategoryCondition);

    // ---- templates ----
    // Writes the template blob of the report into aStream and returns its
    // RevisedDate. Raises "Unable to load database report. Report_ID not
    // found [ID, rows]" unless exactly one row holds the ID.
    void LoadDBReport(int aReportID, QIODevice& aStream, TDateTime& aRevisedDate);
    QByteArray LoadDBReport(int aReportID, TDateTime& aRevisedDate);
    // A row with that numeric Report_ID exists; aReportID must read as a
    // whole number (EConvertError otherwise).
    bool ReportIDExists(const QString& aReportID);

    // ---- cover page ----
    // One icon per cover page row ("1206" portrait, "1447" landscape): ID,
    // the row's orientation, the Icon blob when aIncludeIcons.
    void GetCoverPageInfo(TPELXReportIcons& aCoverIcons, bool aIncludeIcons);
    // The cover row's entry (without image), owned by the caller; null
    // when there is none.
    std::unique_ptr<TPELXReportIcon> GetCoverPageProp(const QString& aReportID);

    // Newest RevisedDate of all reports; 0 when the table is empty or the
    // query fails.
    TDateTime LastUpdated();
    // Empties the custom cover picture.
    void BeforePrint();

    // ---- database helpers (the caller owns the results) ----
    // Connects when needed (see the file's head).
    void CheckConnected();
    // "REPORTS"/"ICON": the table has that column (names in upper case).
    bool ColumnExists(const QString& aTable, const QString& aColumn);
    std::unique_ptr<TFBTransaction> CreateTransaction(bool aReadOnly);
    std::unique_ptr<TFBStatement> CreateCursor(TFBTransaction& aTx, const QString& aSQL);

    // ---- pipelines ----
    TppJITPipeline& plCalcMethodConfig() const { return *FplCalcMethodConfig; }
    TppJITPipeline& plReportCover() const { return *FplReportCover; }
    TppJITPipeline& plTableOfContents() const { return *FplTableOfContents; }

    // ---- properties ----
    const QString& CoverTitle() const { return FCoverTitle; }
    void SetCoverTitle(const QString& aValue) { FCoverTitle = aValue; }
    const QString& CoverSubTitle() const { return FCoverSubTitle; }
    void SetCoverSubTitle(const QString& aValue) { FCoverSubTitle = aValue; }
    bool ShowClientInfoOnCover() const { return FShowClientInfoOnCover; }
    void SetShowClientInfoOnCover(bool aValue) { FShowClientInfoOnCover = aValue; }
    bool HasPreviewImages() const { return FHasPreviewImages; }
    TPELXReportIcons& ReportIcons() const { return *FReportIcons; }
    const QString& CoverDisclaimer() const { return FCoverDisclaimer; }
    const QImage& CoverImage() const { return FCoverImage; }
    const QImage& CustomCoverImage() const { return FCustomCoverImage; }
    void SetCustomCoverImage(const QImage& aValue) { FCustomCoverImage = aValue; }
    // The table of contents' source; not owned, null by default.
    TChildReportItems* ChildReports() const { return FChildReports; }
    void SetChildReports(TChildReportItems* aValue) { FChildReports = aValue; }

    // The connection message was shown (it is shown once per catalogue).
    bool ConnectMessageShown() const { return FConnectMessageShown; }

private:
    // Adds the cursor's row to the category of its own name, or to the
    // category aCategoryIndex when that is not -1; null when the row is a
    // parent template or aEnable rejects it.
    TCalculatorReport* AddReportFromRow(IPELXReportList& aCalcReport, const TFBStatement& aCursor, int aCategoryIndex,
                                        const TPELXEnableReport& aEnable, const QString& aReportType);
    QVariant CoverValue(const QString& aFieldName) const;
    QImage CoverPicture(const QString& aFieldName) const;
    QVariant TOCValue(const QString& aFieldName) const;
    TReportsSetup* ReportSetup() const;
    void AfterConnect();

    std::unique_ptr<TFBConnection> FConn;
    std::unique_ptr<TppJITPipeline> FplCalcMethodConfig;
    std::unique_ptr<TppJITPipeline> FplReportCover;
    std::unique_ptr<TppJITPipeline> FplTableOfContents;
    std::unique_ptr<TPELXReportIcons> FReportIcons;
    bool FHasPreviewImages = false;
    QString FCoverTitle;
    QString FCoverSubTitle;
    bool FShowClientInfoOnCover = true;
    QString FCoverDisclaimer;
    QImage FCoverImage;   // null when the program carries no cover logo
    QImage FCustomCoverImage;
    TChildReportItems* FChildReports = nullptr;
    bool FConnectMessageShown = false;
};
