#pragma once
// What the Average Values page charts: the average monthly income of every
// account over all of retirement beside the average shortfall and the
// total need (a bar or a pie chart), or the income grouped into fixed
// income, flexible income and, optionally, the shortfall (a pie chart by
// income type, or a sentence under the chart). Which accounts count as
// fixed income follows the account's kind (Social Security, a defined-
// benefit pension) unless the agent ticks them by hand.
//
//     TAvgValuesOptions options;            // chart type, pie data ...
//     const TAvgValuesChart chart = BuildAvgValuesChart(calcs, options);
//     for (const TAvgValuesPoint& p : chart.Points) ...
//
// Window thread only.
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TRetireAccount;
class TRetireCalcs;
class TdmDBCalcs;
class TppDataPipeline;
class TppJITPipeline;

enum TAvgIncomeType
{
    aitFixed = 0,
    aitFlexible = 1,
    aitShortfall = 2
};
QString AvgIncomeTypeName(int aType);

// "Of the Income 40% is Fixed Income, and 60% is Flexible Income." from
// the types' shares up to aHighType; with the shortfall as a type the
// sentence lists three parts and does not start with "Of the Income".
QString AvgIncomeTypeSentence(const double (&aShares)[3], int aHighType);

enum TAvgFixedIncomeMethod
{
    afimAutomatic = 0,
    afimManual = 1
};
// A stored method; anything but 1 reads as automatic.
TAvgFixedIncomeMethod AvgFixedIncomeMethodOf(int aStored);

// Social Security, and a pension that is a defined-benefit plan.
bool IsFixedIncomeAct(TRetireAccount& aAct);

struct TAvgValuesOptions
{
    bool PieChart = false;
    bool PieByIncomeType = false;          // else income by account
    bool ShowIncomeTypeInSubFooter = true;
    bool ShortfallAsIncomeType = false;
    bool IncludeExcessIncome = false;
    TAvgFixedIncomeMethod FixedMethod = afimAutomatic;
    // The agent's ticks by unique name (compared without regard to case);
    // an account without one follows its kind.
    QHash<QString, bool> ManualFixed;
    // Point labels carry the value under the name.
    bool IncludeValueInName = true;
};

enum TAvgPointKind
{
    apkAccount,
    apkShortfall,
    apkTotalNeed,
    apkIncomeType
};

struct TAvgValuesPoint
{
    TAvgPointKind Kind = apkAccount;
    TRetireAccount* Act = nullptr;   // an account's point
    int IncomeType = -1;             // a slice of the pie by income type
    QString Name;                    // the name alone
    QString Label;                   // as drawn (the value under the name, when asked)
    double Value = 0;                // dollars, or a share in percent for a type slice
};

// An account the agent may tick as fixed income.
struct TAvgFixedIncomeRow
{
    QString UniqueName;
    QString Name;
    bool AutoFixed = false;   // what the account's kind says
};

struct TAvgValuesChart
{
    std::vector<TAvgValuesPoint> Points;
    // The shortfall bar's mark: its share of the need; empty without one.
    QString ShortfallMark;
    QString SubFooter;
    // The totals of the income types and their shares (0 when the grand
    // total is not above 0), indexed by TAvgIncomeType.
    double TypeTotal[3] = {0, 0, 0};
    double TypeShare[3] = {0, 0, 0};
    int HighType = aitFlexible;
    // Why nothing is drawn; empty when something is.
    QString Empty;
};

// The accounts with an average income, by name; what the grid offers.
std::vector<TAvgFixedIncomeRow> AvgFixedIncomeRows(TRetireCalcs& aCalcs, bool aIncludeExcess);
// The account's income type under the options.
int AvgIncomeTypeOf(TRetireAccount& aAct, const TAvgValuesOptions& aOptions);
TAvgValuesChart BuildAvgValuesChart(TRetireCalcs& aCalcs, const TAvgValuesOptions& aOptions);

// The printed Average Values: the chart's points as rows under the
// picture, and the sentence by income type. "plGapAvgValues" has a record
// per point (Name, Value as money or percent), "plGapAvgValuesData" one
// record (SubFooter, ShortfallMark, Empty). Made over a gap report data
// module, the pipelines print with the gap reports while it lives.
class TdmAvgValuesPrint
{
public:
    explicit TdmAvgValuesPrint(TdmDBCalcs* aGACalcs = nullptr);
    ~TdmAvgValuesPrint();
    TdmAvgValuesPrint(const TdmAvgValuesPrint&) = delete;
    TdmAvgValuesPrint& operator=(const TdmAvgValuesPrint&) = delete;

    // The chart as printed (its record count follows).
    void SetChart(const TAvgValuesChart& aChart, bool aPieByIncomeType);
    const TAvgValuesChart& Chart() const { return FChart; }
    TppJITPipeline& plGapAvgValues() const { return *FplPoints; }
    TppJITPipeline& plGapAvgValuesData() const { return *FplData; }
    std::vector<TppDataPipeline*> Pipelines() const { return *FPipelineList; }

private:
    TAvgValuesChart FChart;
    bool FPercent = false;
    std::unique_ptr<TppJITPipeline> FplPoints;
    std::unique_ptr<TppJITPipeline> FplData;
    std::shared_ptr<std::vector<TppDataPipeline*>> FPipelineList;
};
