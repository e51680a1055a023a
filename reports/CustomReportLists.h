#pragma once
// The custom report list files: INI files "KTWReports*.INI" in the custom
// reports folder that add report templates (files beside them) to the
// print window's report lists, remove or replace listed reports, place
// new categories and may replace the cover page.
//
//   [*]                  Count=1, Exclude_<type>=1 keeps a type out
//   [*_1]                File=Letter.json, Name=Cover Letter, ...
//   [GAPANALYSIS]        Count=2
//   [GAPANALYSIS_1]      RemoveReport=2000
//   [GAPANALYSIS_2]      CATEGORY=Extras, File=Extra.json, Index=0
//   [CATEGORIES]         COUNT=1
//   [CATEGORY_1]         NAME=Extras, Index=0
//   [ReplaceCover]       FileName=MyCover.json, Orientation=1
//
// Entries whose template file is missing, replacements of reports not in
// the list and reports the window refuses are skipped (traced only). A
// missing folder or no matching file adds nothing.
//
// The report list belongs to the windows' layer; it is reached through
// ICustomReportList, which TCustomReportListOf adapts from the print
// window's registry entry (TPELXCalculatorReport).
#include "reports/PELXPrintdm.h"

#include <QString>
#include <QStringList>

class TCalculatorReport;
class TCustomIniFile;
class TPELXReportIcons;

class ICustomReportList
{
public:
    virtual ~ICustomReportList() = default;
    virtual QString ReportType() const = 0;
    virtual int CategoryCount() const = 0;
    virtual QString CategoryName(int aIndex) const = 0;
    // -1 when there is none (names compared ignoring case).
    virtual int CategoryIndex(const QString& aName) const = 0;
    // A new category at aIndex (0 .. count); its index.
    virtual int InsertCategory(int aIndex, const QString& aName) = 0;
    virtual int ReportCount(int aCategory) const = 0;
    // A new empty report at aIndex (0 .. count) of the category.
    virtual TCalculatorReport* InsertReport(int aCategory, int aIndex) = 0;
    // The first report of that id (ignoring case); null when none.
    virtual TCalculatorReport* FindReport(const QString& aReportID) const = 0;
    // Removes and frees the first report of that id; true when one went.
    virtual bool RemoveReport(const QString& aReportID) = 0;
};

// ICustomReportList over a registry entry with ReportType(), Categories()
// (Count, operator[], IndexByName, Insert(index, name)), each category's
// Reports() (Count, Insert(index)), GetReportByID and RemoveReportByID.
template <class TCalcReport>
class TCustomReportListOf : public ICustomReportList
{
public:
    explicit TCustomReportListOf(TCalcReport& aCalcReport) : FCalcReport(aCalcReport) {}
    QString ReportType() const override { return FCalcReport.ReportType(); }
    int CategoryCount() const override { return FCalcReport.Categories().Count(); }
    QString CategoryName(int aIndex) const override { return FCalcReport.Categories()[aIndex]->Name(); }
    int CategoryIndex(const QString& aName) const override { return FCalcReport.Categories().IndexByName(aName); }
    int InsertCategory(int aIndex, const QString& aName) override
    {
        FCalcReport.Categories().Insert(aIndex, aName);
        return aIndex;
    }
    int ReportCount(int aCategory) const override { return FCalcReport.Categories()[aCategory]->Reports().Count(); }
    TCalculatorReport* InsertReport(int aCategory, int aIndex) override
    {
        return FCalcReport.Categories()[aCategory]->Reports().Insert(aIndex);
    }
    TCalculatorReport* FindReport(const QString& aReportID) const override
    {
        return FCalcReport.GetReportByID(aReportID);
    }
    bool RemoveReport(const QString& aReportID) override { return FCalcReport.RemoveReportByID(aReportID); }

private:
    TCalcReport& FCalcReport;
};

// Reads the custom report list files for one calculator's report list.
class TCustomReportListLoader
{
public:
    // aFolder: the custom reports folder (with or without a trailing "/");
    // aEnable: the calculator's answer for a new report of its own type
    // (null: every report is accepted); aIcons: where report icons go (null:
    // none are kept).
    TCustomReportListLoader(const QString& aFolder, TPELXEnableReport aEnable, TPELXReportIcons* aIcons);

    // The files of the folder matching "KTWReports*.INI", in name order.
    QStringList ListFiles() const;
    // Every file: the "*" section, the list's own type section, the cover.
    // aCover (may be null) is the cover page report a "ReplaceCover"
    // section changes.
    void LoadCustomReportList(ICustomReportList& aCalcReport, TCalculatorReport* aCover);
    void LoadReportListFromINIFile(ICustomReportList& aCalcReport, const TCustomIniFile& aIni, const QString& aSection,
                                   const QString& aIniFileName = QString());
    // True when the cover report was replaced.
    bool ConfigCoverPageFromINIFile(const TCustomIniFile& aIni, TCalculatorReport* aCover);

    const QString& Folder() const { return FFolder; }

private:
    QString FFolder;
    TPELXEnableReport FEnable;
    TPELXReportIcons* FIcons;
};

// The folder the program uses (TPELXCustomReports::CustomSupportPath).
QString DefaultCustomReportsFolder();
