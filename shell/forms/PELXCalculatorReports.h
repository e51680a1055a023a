#pragma once
// The report registry of a print job: one entry per printable window taking
// part (TPELXCalculatorReport), each with its reports by category, and the
// agent's selection (TSelectedReports). The print window creates and owns
// the registry, asks each window to add its entry (GetReportInfo) and fills
// the categories from the report catalogue; freeing the registry frees every
// entry, category and report in it.
//
// Every search is linear in list order and the first match wins; report
// ids and category names compare with ASCII letter case ignored.
#include "core/types/ObjectList.h"
#include "database/PELXPrintClass.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TfrmPELXPrintable;

// A category's reports (owned).
class TPELXReports : public TObjectList<TCalculatorReport>
{
public:
    // A new empty report, appended.
    TCalculatorReport* Add();
    // Appends aItem (taking it) and returns it.
    TCalculatorReport* Add(TCalculatorReport* aItem);
    // A new empty report inserted at Index.
    TCalculatorReport* Insert(int Index);
    // Inserts aReport (taking it) at Index.
    void Insert(int Index, TCalculatorReport* aReport);

    int GetReportIdxByID(const QString& aID) const;
    TCalculatorReport* GetReportByID(const QString& aID) const;
    // Removes and frees the report; true when there was one.
    bool RemoveByID(const QString& aReportID);
    bool GetHasStandaloneReports() const;
};

class TPELXReportCategory
{
public:
    explicit TPELXReportCategory(const QString& aName) : FName(aName) {}

    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    TPELXReports& Reports() { return FReports; }
    const TPELXReports& Reports() const { return FReports; }

    // Every report is required (true for an empty category).
    bool OnlyRequiedReports() const;
    bool HasReports() const { return FReports.Count() > 0; }
    bool HasStandaloneReports() const { return FReports.GetHasStandaloneReports(); }

    // Brings the reports named in aReportIDs to the front in that order;
    // ids that name no report are skipped, and the reports not named keep
    // their order behind the named ones.
    void SortReportList(const QStringList& aReportIDs);
    // Appends the radio-group name of every report that has one, in report
    // order (repeats kept).
    void GetRadioGroupNames(QStringList& aStrs) const;

private:
    QString FName;
    TPELXReports FReports;
};

class TPELXReportCategories : public TObjectList<TPELXReportCategory>
{
public:
    // The category of that name, made and appended when there is none.
    TPELXReportCategory* Add(const QString& aCategory);
    TPELXReportCategory* ByName(const QString& aName) const;
    int IndexByName(const QString& aName) const;
    bool CategoryExists(const QString& aName) const { return IndexByName(aName) >= 0; }
    // A new category at aIdx (names are not checked for repeats here).
    TPELXReportCategory* Insert(int aIdx, const QString& aName);
};

// One printable window's reports.
class TPELXCalculatorReport
{
public:
    // aCalculator is not owned and may be null.
    TPELXCalculatorReport(TfrmPELXPrintable* aCalculator, const QString& aReportType, const QString& aDescription);

    TfrmPELXPrintable* Calculator() const { return FCalculator; }
    const QString& ReportType() const { return FReportType; }
    const QString& Description() const { return FDescription; }
    TPELXReportCategories& Categories() { return FCategories; }
    const TPELXReportCategories& Categories() const { return FCategories; }

    // The report of that id in the first category holding one; null when
    // none does.
    TCalculatorReport* GetReportByID(const QString& aReportID) const;
    // Removes and frees the report from the first category holding it.
    bool RemoveReportByID(const QString& aReportID);

    int ReportCount() const;
    bool HasReports() const;
    // Reports with a radio group, each counted (names are not made unique).
    int RadioGroupCount() const;
    // Portrait when more reports are portrait than landscape; otherwise
    // (a tie, no reports) landscape.
    TPrinterOrientation PrimaryOrientation() const;

private:
    TfrmPELXPrintable* FCalculator;
    QString FReportType;
    QString FDescription;
    TPELXReportCategories FCategories;
};

class TPELXCalculatorReports : public TObjectList<TPELXCalculatorReport>
{
public:
    // Appends aItem (taking it) and returns it.
    TPELXCalculatorReport* Add(TPELXCalculatorReport* aItem);
    // A new entry with these values, appended.
    TPELXCalculatorReport* Add(TfrmPELXPrintable* aCalculator, const QString& aReportType,
                               const QString& aDescription);

    // Over all entries and their categories in order; null when absent.
    TCalculatorReport* FindReportByID(const QString& aReportID) const;
    TPELXCalculatorReport* GetCalculatorByID(const QString& aReportID) const;
    TPELXReportCategory* GetRptCategoryByID(const QString& aReportID) const;
    // Some report of some entry belongs to a radio group.
    bool HasRadioGroups() const;
};

// One report the agent chose or left out.
class TSelectedReport
{
public:
    // Keeps the id and the type it had (QMetaType id; 0 for none).
    TSelectedReport(const QVariant& aReportID, bool aSelected);

    const QVariant& ReportID() const { return FReportID; }
    int ReportIDVarType() const { return FReportIDVarType; }
    bool Selected() const { return FSelected; }

    // A null aReportID matches only a null id. Otherwise both are compared
    // as text, ASCII case ignored (a null id is the empty text), so the
    // number 12 and the text "12" are the same report.
    bool SameReportID(const QVariant& aReportID) const;

private:
    QVariant FReportID;
    int FReportIDVarType;
    bool FSelected;
};

class TSelectedReports : public TObjectList<TSelectedReport>
{
public:
    TSelectedReport* Add(const QVariant& aReportID, bool aSelected);
};
