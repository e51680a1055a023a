#pragma once
// The 403(b) and 457(b) maximum allowable contribution (MAC) worksheets:
// every step a numbered line with a caption and a value, the yearly limits
// from the published tables, the result of one worksheet feeding the next.
//
//   TMEAInputClass in;  ...                  // the client's inputs
//   TMEAWorksheet ws;
//   ws.Calculate(in);                        // raises EMEAInputError on bad input
//   double mac = ws.Four03b_MAC();
//   for (const auto& row : ws.CalcsLeftColumn().Items()) ...
//
// Contract:
// - The 403(b) worksheets always fill the left column; the 457(b) ones the
//   right column when both plans are calculated, else the left one.
// - Amounts are dollars as doubles, never rounded; value texts are whole
//   dollars with the currency sign and thousands separators.
// - The law of the calculation year: the published limits of that year (a
//   year with none is refused with a message naming the years there are);
//   from 2025 the catch-up of the ages 60 to 63 takes the place of the age-50
//   one; from 2026 a catch-up of an employee whose prior-year FICA wages from
//   the employer exceed the year's threshold is marked as one that must be
//   designated Roth (the amount does not change).
// - Bad input (no compensation, years of service of 0 or over 60 for the
//   403(b) worksheets) is refused before any list changes, with a message
//   for the adviser. A remaining MAC below 0 reads "None (over by $x)", and
//   the net allowable increase is never below 0.
//
// QtCore only.
#include "calculators/MEAInput.h"
#include "core/types/Currency.h"
#include "core/types/Exception.h"

#include <QString>
#include <QStringList>
#include <vector>

PELX_DECLARE_EXCEPTION(EMEAInputError, Exception)

template <class T>
class TFields;

enum TMEAPrintItemRowType { mpirtHeader = 0, mpirtSubHeader = 1, mpirtLine = 2, mpirtSignOff = 3 };

struct TMEAPrintItem
{
    TMEAPrintItemRowType RowType = mpirtLine;
    int Number = 0;
    QString Value;
    QString Text;
    bool BoldValue = false;
    bool Underline = false;
    float CustomBottomOffset = 0;
    bool Shading = false;
    int GroupID = 0;

    // Line ("3." for a line, empty for a heading), Text and Value, as the
    // calculation steps show them.
    static const TFields<TMEAPrintItem>& Fields();
};

class TMEAPrintItems
{
public:
    int GroupID() const { return FGroupID; }
    void SetGroupID(int aValue) { FGroupID = aValue; }
    int Count() const { return static_cast<int>(FItems.size()); }
    const TMEAPrintItem& Item(int aIndex) const { return FItems.at(aIndex); }
    const std::vector<TMEAPrintItem>& Items() const { return FItems; }
    // Appends aItem in the list's group; its index.
    int Add(TMEAPrintItem aItem);
    // A line numbered one past the last row (1 after a header or subheader).
    TMEAPrintItem& Add(const QString& aText, const QString& aValue);
    void AddHeader(const QString& aText);
    void AddSubHeader(const QString& aText);
    // Keeps the group number.
    void Clear() { FItems.clear(); }

private:
    std::vector<TMEAPrintItem> FItems;
    int FGroupID = 0;
};

// ------------------------------------------------------- yearly limits
// Each in dollars for calendar year aYear; each raises ERangeError for a
// year without published figures.
double MEABasicLimit(int aYear);
double MEACatchupLimit(int aYear);
// The age 60 to 63 catch-up (0 before 2025).
double MEACatchup60To63Limit(int aYear);
double MEA415cLimit(int aYear);
double MEA457AnnualLimit(int aYear);
double MEADoubleUpRuleLimit(int aYear);
// The prior-year FICA wages above which a catch-up of aYear must be Roth;
// 0 when the rule is not yet in force in aYear.
double MEARothCatchupWageThreshold(int aYear);
// The last calculation year with published limits.
int MEALastLimitYear();

// The age-based catch-up for an age at year end: the 60-63 one while the
// age attained is 60 to 63 and the year has it, else the age-50 one from 50;
// 0 below 50.
double MEACatchupForAge(int aYear, double aAgeAtYearEnd);

// Whole dollars with the currency sign and thousands separators.
QString MEAMoneyText(double aValue);

class TMEAWorksheet
{
public:
    // The problems of aInput that keep the worksheets from running; empty
    // when there are none.
    static QStringList InputProblems(TMEAInputClass& aInput);

    // Runs the worksheets for aInput; raises EMEAInputError (with every
    // problem) or ERangeError (a year without limits) and then leaves the
    // previous results as they were.
    void Calculate(TMEAInputClass& aInput, const QString& aHistoric457Text = QString(), int aStart457Year = 0);

    TDateTime EndDate() const { return FEndDate; }
    double BasicLimit() const { return FBasicLimit; }
    double CatchupAmount() const { return FCatchupAmount; }
    double Four03b_402gLimit() const { return F403b_402gLimit; }
    double Four03b_IncludableComp() const { return F403b_IncludableComp; }
    double Four03b_415cLimit() const { return F403b_415cLimit; }
    double Four03b_MAC() const { return F403b_MAC; }
    double Four03b_EEThisYearContrib() const { return F403b_EEThisYearContrib; }
    double Four03b_EENetAllowable() const { return F403b_EENetAllowable; }
    double Four57_IncludableComp() const { return F457_IncludableComp; }
    double Four57_DoubleUpLimit() const { return F457_DoubleUpLimit; }
    double Four57_MAC() const { return F457_MAC; }
    double Four57_EEThisYearContrib() const { return F457_EEThisYearContrib; }
    double Four57_EENetAllowable() const { return F457_EENetAllowable; }
    double Four57_UnusedContrib() const { return F457_UnusedContrib; }
    const TMEA457HistoricComps& Four57_HistoricContrib() const { return F457_HistoricContrib; }
    // True when this year's catch-up must be designated Roth.
    bool CatchupMustBeRoth() const { return FCatchupMustBeRoth; }
    // Notes for the adviser: contributions already over a MAC.
    const QStringList& Warnings() const { return FWarnings; }

    const TMEAPrintItems& OverviewLeftColumn() const { return FOverviewLeftColumn; }
    const TMEAPrintItems& OverviewRightColumn() const { return FOverviewRightColumn; }
    const TMEAPrintItems& CalcsLeftColumn() const { return FCalcsLeftColumn; }
    const TMEAPrintItems& CalcsRightColumn() const { return FCalcsRightColumn; }

private:
    void Prepare403bPrint(TMEAInputClass& aInput, TMEAPrintItems& aOverview, TMEAPrintItems& aCalcs);
    void Prepare457Print(TMEAInputClass& aInput, TMEAPrintItems& aOverview, TMEAPrintItems& aCalcs);
    QString CatchupCaptionNote() const;
    QString CatchupOverviewCaption() const;
    // A note when the year's contributions to aPlan are over its MAC.
    void AddOverLimitWarning(const QString& aPlan, double aContributed, double aMAC);

    TDateTime FEndDate = 0;
    double FBasicLimit = 0;
    double FCatchupAmount = 0;
    double FRegularCatchup = 0;
    double F403b_402gLimit = 0;
    double F403b_IncludableComp = 0;
    double F403b_415cLimit = 0;
    double F403b_MAC = 0;
    double F403b_EEThisYearContrib = 0;
    double F403b_EENetAllowable = 0;
    double F457_IncludableComp = 0;
    double F457_DoubleUpLimit = 0;
    double F457_MAC = 0;
    double F457_EEThisYearContrib = 0;
    double F457_EENetAllowable = 0;
    double F457_UnusedContrib = 0;
    bool FCatchupMustBeRoth = false;
    double FRothThreshold = 0;
    TMEA457HistoricComps F457_HistoricContrib;
    QStringList FWarnings;
    TMEAPrintItems FOverviewLeftColumn, FOverviewRightColumn, FCalcsLeftColumn, FCalcsRightColumn;
};
