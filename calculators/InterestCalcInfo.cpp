#include "calculators/InterestCalcInfo.h"

#include "core/types/Fields.h"
#include "database/DBRecord.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr double MaxYears = 99.9999;
constexpr int MaxPerYear = 52;
}   // namespace

const TEnumNames<TIntCalcTypeOfFund>& IntCalcTypeOfFundNames()
{
    static const TEnumNames<TIntCalcTypeOfFund> names{
        {tofFutureValue, u"tofFutureValue"_s, u"Accumulation"_s},
        {tofDistributions, u"tofDistributions"_s, u"Distributions"_s},
        {tofLoan, u"tofLoan"_s, u"Loan"_s},
        {tofAccumAndDist, u"tofAccumAndDist"_s, u"Accumulation & Distribution"_s},
    };
    return names;
}

const TEnumNames<TIntCalcDistCalcOption>& IntCalcDistCalcOptionNames()
{
    static const TEnumNames<TIntCalcDistCalcOption> names{
        {icdcoPayment, u"icdcoPayment"_s, u"Distribution Amount"_s},
        {icdcoFutureValue, u"icdcoFutureValue"_s, u"Future Value"_s},
    };
    return names;
}

namespace {
// The widths of what an adviser may enter.
constexpr double MaxValue = 999999999.99;
constexpr double InterestMaxDeposit = 999999.99;
constexpr double MaxIncrease = 99999.99;
constexpr double InterestMaxRate = 12;
constexpr double MaxTaxRate = 50;
}   // namespace

// Captions are the window's; formats its editors' display formats; ranges
// and decimals what the editors accept.
const TFields<TInterestCalcInfo>& TInterestCalcInfo::Fields()
{
    using F = TFieldRow<TInterestCalcInfo>;
    using A = TInterestCalcInfo;
    const QString money = u"$,0.00;($,0.00)"_s;
    const QString rate = u",0.0000%;-,0.0000%"_s;
    const QString years = u",0.0000;-,0.0000"_s;
    const QString percent = u",0.00%;-,0.00%"_s;
    static const TFields<TInterestCalcInfo> fields{
        // The keys: written by the data module as the row's keys.
        F{u"InterestCalc_Id"_s, &A::InterestCalc_Id}.NotStored(),
        F{u"Client_Id"_s, &A::Client_Id}.NotStored(),
        F{u"TypeOfFund_ID"_s, &A::TypeOfFund_ID, &A::TypeOfFund_ID, IntCalcTypeOfFundNames(), u"Calculation Type"_s},
        F{u"Calculation_ID"_s, &A::Calculation_ID, &A::Calculation_ID, IntCalcFieldNames(), u"Calculate"_s},
        F{u"PresentValue"_s, &A::PresentValue, u"Current Account Value"_s, money}.Range(0, MaxValue),
        F{u"InterestRate"_s, &A::InterestRate, u"Interest Rate"_s, rate}.Range(0, InterestMaxRate),
        F{u"NumberOfYears"_s, &A::NumberOfYears, u"Number of Years"_s, years}.Range(0, MaxYears).Decimals(4),
        F{u"DepositsAYear"_s, &A::DepositsAYear, u"Deposits per Year"_s}.Range(0, MaxPerYear),
        F{u"DepositType_ID"_s, &A::DepositType_ID, &A::DepositType_ID, IntCalcDepIncMethodNames(),
          u"Type of Deposit"_s},
        F{u"AmountOfDeposit"_s, &A::AmountOfDeposit, u"Deposit Amount"_s, money}.Range(0, InterestMaxDeposit),
        F{u"PercentOfIncome"_s, &A::PercentOfIncome, u"Percent of Income to Deposit"_s, percent}.Range(0, 100),
        F{u"DepositsOccur_ID"_s, &A::DepositsOccur_ID, &A::DepositsOccur_ID, DepositsOccurNames(),
          u"Deposits made at"_s},
        // Solved for, the value may come out below zero.
        F{u"FutureValue"_s, &A::FutureValue, u"Account Value"_s, money}.Range(-MaxValue, MaxValue),
        // The format and upper bound follow the increase method (the dollar
        // method's bound is the larger).
        F{u"IncreaseInDeposit"_s, &A::IncreaseInDeposit, u"Annual Increase"_s}.Range(0, MaxIncrease),
        F{u"TaxRate"_s, &A::TaxRate, u"Tax Rate"_s, percent}.Range(0, MaxTaxRate),
        F{u"StartDate"_s, &A::StartDate},
        F{u"EndDate"_s, &A::EndDate},
        F{u"PresentValueDist"_s, &A::PresentValueDist, QString(), money},
        F{u"InterestRateDist"_s, &A::InterestRateDist, u"Rate of Return"_s, rate}.Range(0, InterestMaxRate),
        F{u"NumberOfYearsDist"_s, &A::NumberOfYearsDist, u"Number of Years"_s, years}.Range(0, MaxYears).Decimals(4),
        F{u"DepositsAYearDist"_s, &A::DepositsAYearDist, u"Distributions per Year"_s}.Range(1, MaxPerYear),
        F{u"DepositTypeDist_ID"_s, &A::DepositTypeDist_ID, &A::DepositTypeDist_ID, IntCalcDepIncMethodNames(),
          u"Type of Distribution"_s},
        F{u"AmountOfDepositDist"_s, &A::AmountOfDepositDist, u"Distribution Amount"_s, money}.Range(0, InterestMaxDeposit),
        F{u"PercentOfIncomeDist"_s, &A::PercentOfIncomeDist},
        F{u"DepositsOccurDist_ID"_s, &A::DepositsOccurDist_ID, &A::DepositsOccurDist_ID, DepositsOccurNames(),
          u"Distributions made at"_s},
        F{u"FutureValueDist"_s, &A::FutureValueDist, u"Account Value"_s, money}.Range(0, MaxValue),
        F{u"IncreaseInDepositDist"_s, &A::IncreaseInDepositDist, u"Annual Increase"_s}.Range(0, MaxIncrease),
        F{u"TaxRateDist"_s, &A::TaxRateDist, u"Tax Rate"_s, percent}.Range(0, MaxTaxRate),
        F{u"DistCalcField_ID"_s, &A::DistCalcField_ID, &A::DistCalcField_ID, IntCalcDistCalcOptionNames(),
          u"Calculate"_s},
    };
    return fields;
}

const TDBDefaults& InterestCalcInfoDefaults()
{
    static const TDBDefaults defaults{
        {u"Calculation_ID"_s, TFieldValue::Enum(cifFutureValue)},
    };
    return defaults;
}

TInterestCalcInfo NewInterestCalcInfo(int aClientID)
{
    TInterestCalcInfo info;
    const auto& fields = TInterestCalcInfo::Fields();
    for (const TDBDefault& column : InterestCalcInfoDefaults())
        fields.FindColumn(column.Column)->Set(&info, column.Value);
    info.Client_Id = aClientID;
    return info;
}

void LimitInterestCalcInfo(TInterestCalcInfo& aInfo)
{
    const auto years = [](double aYears) { return std::isfinite(aYears) ? std::clamp(aYears, 0.0, MaxYears) : 0.0; };
    aInfo.NumberOfYears = years(aInfo.NumberOfYears);
    aInfo.NumberOfYearsDist = years(aInfo.NumberOfYearsDist);
    aInfo.DepositsAYear = std::clamp(aInfo.DepositsAYear, 0, MaxPerYear);
    aInfo.DepositsAYearDist = std::clamp(aInfo.DepositsAYearDist, 1, MaxPerYear);
}

// ---------------------------------------------------------------- captions

TIntCalcCaptionKind IntCalcCaptionKind(TIntCalcTypeOfFund aType)
{
    switch (aType)
    {
    case tofDistributions: return ickDistribution;
    case tofLoan: return ickPayment;
    case tofFutureValue:
    case tofAccumAndDist: break;
    }
    return ickDeposit;
}

namespace {
QString KindWord(TIntCalcCaptionKind aKind)
{
    static const QString words[] = {u"Deposit"_s, u"Distribution"_s, u"Payment"_s};
    return words[aKind];
}
}   // namespace

QString IntCalcPerYearCaption(TIntCalcCaptionKind aKind, TIntCalcDepIncMethod aMethod)
{
    if (aMethod == dtPercentPaycheck)
        return u"Paychecks per Year"_s;
    return KindWord(aKind) + u"s per Year"_s;
}

QString IntCalcAmountCaption(TIntCalcCaptionKind aKind, TIntCalcDepIncMethod aMethod)
{
    if (aMethod == dtPercentPaycheck)
        return u"Gross Paycheck Value"_s;
    return KindWord(aKind) + u" Amount"_s;
}

QString IntCalcIncreaseCaption(TIntCalcCaptionKind aKind, TIntCalcDepIncMethod aMethod)
{
    if (aMethod == dtPercentPaycheck)
        return u"Annual Raise"_s;
    return u"Annual Increase %1 %2"_s.arg(aMethod == dtIncDollar ? u"per"_s : u"in"_s, KindWord(aKind));
}

const TIntCalcVocabulary& IntCalcVocabulary(TIntCalcTypeOfFund aType)
{
    static const TIntCalcVocabulary accumulation{u"Level Deposits"_s,
                                                 u"Accumulation Values"_s,
                                                 u"Current Account Value"_s,
                                                 u"Type of Deposit"_s,
                                                 u"Account Value"_s,
                                                 u"Deposits"_s,
                                                 u"Deposits made at"_s,
                                                 u"Deposit"_s,
                                                 u"Accumulated Deposits"_s,
                                                 u"Annual Deposits"_s,
                                                 {u"Current Value"_s, u"Interest Rate"_s, u"Number of Years"_s,
                                                  u"Future Value"_s, u"Deposits Per Year"_s, u"Deposit Amount"_s,
                                                  u"Deposit Increase"_s}};
    static const TIntCalcVocabulary distributions{u"Level Withdrawals"_s,
                                                  u"Distribution Values"_s,
                                                  u"Current Account Value"_s,
                                                  u"Type of Distribution"_s,
                                                  u"Final Account Value"_s,
                                                  u"Distributions"_s,
                                                  u"Distributions made at"_s,
                                                  u"Distribution"_s,
                                                  u"Accumulated Distributions"_s,
                                                  u"Annual Distributions"_s,
                                                  {u"Current Value"_s, u"Interest Rate"_s, u"Number of Years"_s,
                                                   u"Future Value"_s, u"Withdraws Per Year"_s, u"Withdrawal Amount"_s,
                                                   u"Withdrawal Increase"_s}};
    static const TIntCalcVocabulary loan{u"Level Payments"_s,
                                         u"Loan Values"_s,
                                         u"Loan Value"_s,
                                         u"Type of Payment"_s,
                                         u"Balloon Payment"_s,
                                         u"Payments"_s,
                                         u"Payments made at"_s,
                                         u"Payment"_s,
                                         u"Accumulated Payments"_s,
                                         u"Annual Payments"_s,
                                         {u"Loan Value"_s, u"Interest Rate"_s, u"Number of Years"_s,
                                          u"Balloon Payment"_s, u"Payments Per Year"_s, u"Payment Amount"_s,
                                          u"Payment Increase"_s}};
    switch (aType)
    {
    case tofDistributions: return distributions;
    case tofLoan: return loan;
    case tofFutureValue:
    case tofAccumAndDist: break;
    }
    return accumulation;
}
