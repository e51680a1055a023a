#pragma once
// What the Overview page hands to its report template: for each person of
// the case the figures the page shows (dates, ages, life expectancy, years
// of service, Social Security, the plan's balances or the primary option's
// annual calculation, the additional savings) as lines of caption, current
// and retirement value, and for a defined-benefit person the rows of the
// benefit options grid. Two pipelines:
// - "plGAOverview": one record per line;
// - "plGAOverviewOptions": one record per option of every defined-benefit
//   person;
// - "plGAOverviewInfo": one record, "HasOptions" (any option row at all).
// Made over a gap report data module, the module adds its pipelines to it,
// so that the gap module's Pipelines() hand them to the report generator.
//
//     TdmDBCalcOverview dm(gapCalcs, &calcs);
//     dm.BeforePrint(12, false);           // months to wait, ages shown
//     dm.plGAOverview().GetFieldValue(u"Caption"_s);
//
// Window thread only.
#include "core/PensionTypes.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TRetireCalcs;
class TRetirePersonBase;
class TdmDBCalcs;
class TppDataPipeline;
class TppJITPipeline;

struct TOverviewPrintLine
{
    TClientSpouse CS = csClient;
    QString Caption;
    QString Current;
    QString Retirement;
    bool IsHeader = false;
};

struct TOverviewPrintOption
{
    TClientSpouse CS = csClient;
    QString Name;
    bool Selected = false;
    QString SavingsToday;
    QString BothIncome;
    QString ClientIncome;
    QString SpouseIncome;
    QString SpousePercent;
};

// The Social Security integration table of a defined-benefit account whose
// crediting integrates with Social Security: the integration level, a row
// below and a row above it (the pay, the crediting, the years when the
// crediting is annual, the value) and the total annual value.
struct TOverviewISSRow
{
    QString Caption;
    QString Pay;
    QString Crediting;
    QString YOS;
    QString Value;
};
struct TOverviewISSTable
{
    QString Level;
    QString PayHeader;         // "<FAS term> (<n> Years)"
    QString CreditingHeader;   // the plan's percent-crediting term
    bool ShowYOS = false;
    std::vector<TOverviewISSRow> Rows;
    QString Total;
};
class TDBAccount;
class TDBCrediting;
TOverviewISSTable OverviewISSTable(TDBAccount& aAct, const TDBCrediting& aCrediting);

// The lines of aPerson (named aName) as the page shows them; aLifeYears
// shows the life expectancy as years left instead of the age.
std::vector<TOverviewPrintLine> OverviewPrintLines(TRetireCalcs& aCalcs, TRetirePersonBase& aPerson,
                                                   const QString& aName, int aMonthsToWait, bool aLifeYears);
// The option rows of aPerson's defined-benefit account; none without one.
std::vector<TOverviewPrintOption> OverviewPrintOptions(TRetireCalcs& aCalcs, TRetirePersonBase& aPerson,
                                                       int aMonthsToWait);

class TdmDBCalcOverview
{
public:
    TdmDBCalcOverview(TdmDBCalcs* aGACalcs, TRetireCalcs* aRetireCalcs);
    ~TdmDBCalcOverview();
    TdmDBCalcOverview(const TdmDBCalcOverview&) = delete;
    TdmDBCalcOverview& operator=(const TdmDBCalcOverview&) = delete;

    // Rebuilds the lines and options of the client and, with a spouse, the
    // spouse, and sets the record counts.
    void BeforePrint(int aMonthsToWait, bool aLifeYears);

    const std::vector<TOverviewPrintLine>& Lines() const { return FLines; }
    const std::vector<TOverviewPrintOption>& Options() const { return FOptions; }
    TppJITPipeline& plGAOverview() const { return *FplOverview; }
    TppJITPipeline& plGAOverviewOptions() const { return *FplOptions; }
    std::vector<TppDataPipeline*> Pipelines() const;

    // The person's first name ("Client" / "Spouse" when it answers empty).
    std::function<QString(TClientSpouse)> OnGetFirstName;

private:
    QVariant LineField(const QString& aName) const;
    QVariant OptionField(const QString& aName) const;

    TdmDBCalcs* FGACalcs;
    TRetireCalcs* FRetireCalcs;
    std::vector<TOverviewPrintLine> FLines;
    std::vector<TOverviewPrintOption> FOptions;
    std::unique_ptr<TppJITPipeline> FplOverview;
    std::unique_ptr<TppJITPipeline> FplOptions;
    std::unique_ptr<TppJITPipeline> FplInfo;
    std::shared_ptr<std::vector<TppDataPipeline*>> FPipelineList;
};
