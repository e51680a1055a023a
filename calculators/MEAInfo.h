#pragma once
// TMEAInfo: a client's MAC calculator inputs, one row of the table MEAInfo,
// one member per column the calculator reads. Its field table names each
// value once for the database, the window's editors and the report (plMEA);
// its new-row values are MEAInfoDefaults.
//
//   TMEAInfo info = NewMEAInfo(clientID, clientRetireAge);
//   info.EETHISYEAROP403BDOLLAR = Currency(6000);
//   ApplyMEAInfo(info, clientDOB, 2026, inputs);   // the worksheets' inputs
//
// Names are the columns as the table spells them (looked up in any case).
// Flags are "T"/"F" columns; the two "Yes"/"No" columns are kept as the
// texts they hold.
#include "calculators/MEAInput.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QString>
#include <vector>

template <class T>
class TFields;
template <class E>
class TEnumNames;
struct TDBDefault;
using TDBDefaults = std::vector<TDBDefault>;

const TEnumNames<TMEACalcType>& MEACalcTypeNames();
const TEnumNames<TWorkStatus>& MEAWorkStatusNames();

struct TMEAInfo
{
    int MEA_ID = 0;
    int Client_ID = 0;
    bool EmployerNonProfit = false;
    bool EE457DoubleUp = false;
    bool Allow15YearCatchUp = false;
    // Years of service derived from the date of employment.
    bool CalcYOS = false;
    int Start457Year = TMEA457HistoricComps::EarliestYear;
    TMEACalcType CalcType_ID = mct403b;
    int NormalRetireAge = 0;
    // Percent employed when part time.
    double PartTimeRate = 100;
    double YOSAtEndOfThisYear = 0;
    QString ExcessFringeBenefits = QStringLiteral("No");
    Currency ExcessBenefitValue;
    Currency The402gLimit;
    Currency EEThisYear401kDollar;
    Currency EEThisYear457Dollar;
    Currency EEThisYearOp403bDollar;
    Currency EEThisYearOtherDollar;
    // The same contributions as percents of the gross income.
    double EEThisYear401kPercent = 0;
    double EEThisYear457Percent = 0;
    double EEThisYearOp403bPercent = 0;
    double EEThisYearOtherPercent = 0;
    // The employer's contribution of each plan: on a matching basis ("Yes")
    // Match is the percent matched of the employee's dollars and MaxMatch
    // the most it matches, as a percent of income; otherwise ("No") Match
    // is annual dollars and MaxMatch the same as a percent of income.
    QString ERIsOp403bMatched = QStringLiteral("No");
    Currency EROp403bMatch;
    double EROp403bMaxMatch = 0;
    QString ERIs457Matched = QStringLiteral("No");
    Currency ER457Match;
    double ER457MaxMatch = 0;
    Currency EETotal401k;
    Currency EETotalOp403b;
    Currency BenefitIncome;
    Currency PreTaxDollarsForYOS;
    Currency OwnerDCContrib;
    Currency Unused457Contrib;
    TWorkStatus WorkStatus_ID = wsFullTime;
    bool Four57HasCatchUp = true;
    QString Historic457Contrib;
    // The client's Social Security (FICA) wages from this employer in the
    // year before the calculation year (the Roth catch-up rule's input).
    Currency PriorYearFICAWages;

    static const TFields<TMEAInfo>& Fields();
};

const TDBDefaults& MEAInfoDefaults();

enum TMEAContribPlan { mcp403b = 0, mcp457 = 1 };

// A Yes/No column reads as Yes unless it holds "No" (trimmed, any case).
bool MEAIsMatched(const QString& aColumn);
bool MEAIsMatched(const TMEAInfo& aInfo, TMEAContribPlan aPlan);
// The employer's contribution of a plan this year, to the cent: on a
// matching basis the lesser of Match % of the employee's dollars and
// MaxMatch % of the gross income; otherwise the annual dollars, which
// follow the percent of income (a row with dollars and no percent yet keeps
// its dollars and gets their percent).
Currency MEAEmployerContribution(TMEAInfo& aInfo, TMEAContribPlan aPlan, Currency aGross);
// The agent entered a plan's employer dollars (not on a matching basis):
// their percent of income follows (0 without income).
void MEAEmployerDollarsEntered(TMEAInfo& aInfo, TMEAContribPlan aPlan, Currency aGross);
// Switching a plan's matching basis: the column becomes "Yes" or "No" and
// both employer values start again from 0.
void MEASetMatched(TMEAInfo& aInfo, TMEAContribPlan aPlan, bool aMatched);
// The employee's contribution of a plan entered as dollars (aDollars) or
// as a percent: the other follows from the gross income (percent to four
// decimals, 0 without income; dollars to the cent).
void MEAEmployeeContribEntered(TMEAInfo& aInfo, TMEAContribPlan aPlan, bool aDollars, Currency aGross);
// The dates of employment a client born on aDOB can have: from 15 years
// after birth to the earlier of 90 years after birth and a year after
// aToday.
struct TMEADOERange
{
    TDateTime Min = 0;
    TDateTime Max = 0;
};
TMEADOERange MEADOERange(TDateTime aDOB, TDateTime aToday);
// aDOE moved into the range (unchanged without a date or a date of birth);
// aMessage says what was corrected, empty when nothing was.
TDateTime MEACheckDOERange(TDateTime aDOE, TDateTime aDOB, TDateTime aToday, QString& aMessage);

// A new gross income: the employee's 403(b) and 457(b) dollars follow their
// percents (the percent follows dollars that have none yet).
void MEAGrossIncomeChanged(TMEAInfo& aInfo, Currency aGross);
// A new row of the client: the defaults and the client's retirement age.
TMEAInfo NewMEAInfo(int aClientID, int aClientRetireAge);

// The worksheets' inputs from a row, the client's date of birth and date of
// employment and the calculation year, in one batch (one change notice).
// The employer's contributions are not among them: they need the gross
// income (MEAEmployerContribution).
void ApplyMEAInfo(const TMEAInfo& aInfo, TDateTime aClientDOB, TDateTime aDOE, int aMEAYear,
                  TMEAInputClass& aInput);
