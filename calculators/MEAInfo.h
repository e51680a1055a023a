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
    // Dollars of the employer's 403(b) and 457(b) contributions this year.
    Currency EROp403bMatch;
    Currency ER457Match;
    Currency EETotal401k;
    Currency EETotalOp403b;
    Currency BenefitIncome;
    Currency PreTaxDollarsForYOS;
    Currency OwnerDCContrib;
    Currency Unused457Contrib;
    TWorkStatus WorkStatus_ID = wsFullTime;
    bool Four57HasCatchUp = true;
    QString Historic457Contrib;

    static const TFields<TMEAInfo>& Fields();
};

const TDBDefaults& MEAInfoDefaults();
// A new row of the client: the defaults and the client's retirement age.
TMEAInfo NewMEAInfo(int aClientID, int aClientRetireAge);

// The worksheets' inputs from a row, the client's date of birth and date of
// employment and the calculation year, in one batch (one change notice).
void ApplyMEAInfo(const TMEAInfo& aInfo, TDateTime aClientDOB, TDateTime aDOE, int aMEAYear,
                  TMEAInputClass& aInput);
