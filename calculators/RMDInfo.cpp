#include "calculators/RMDInfo.h"

#include "calculators/CalculatorDOBLimits.h"
#include "core/types/Fields.h"
#include "database/DBRecord.h"

using namespace Qt::Literals::StringLiterals;

const TEnumNames<TIncreaseMethod>& IncreaseMethodEnumNames()
{
    static const TEnumNames<TIncreaseMethod> names{
        {imNone, u"imNone"_s, QString::fromLatin1(IncreaseMethodNames[imNone])},
        {imPercent, u"imPercent"_s, QString::fromLatin1(IncreaseMethodNames[imPercent])},
        {imDollar, u"imDollar"_s, QString::fromLatin1(IncreaseMethodNames[imDollar])},
    };
    return names;
}

namespace {
// The widths of what an adviser may enter.
constexpr double RMDMaxBalance = 999999999;
constexpr double RMDMaxDeposit = 999999.99;
constexpr double MaxDollarIncrease = 9999.99;
constexpr double RMDMaxRate = 12;
constexpr double MaxLifeExpectancy = 100;
}   // namespace

// Captions are the input page's; formats its editors' display formats, so
// that a report or a grid shows a value as the agent typed it; ranges what
// the editors accept.
const TFields<TRMDInfo>& TRMDInfo::Fields()
{
    using F = TFieldRow<TRMDInfo>;
    using A = TRMDInfo;
    const QString years = u"#,0.00;(#,0.00)"_s;
    const QString dollars = u"$,0;($,0)"_s;
    const QString percent = u",0.0000%;-,0.0000%"_s;
    const QString increaseMethod = u"Deposit Increase Method"_s;
    static const TFields<TRMDInfo> fields{
        // The keys: written by the data module as the row's keys.
        F{u"RMD_ID"_s, &A::RMD_ID}.NotStored(),
        F{u"Client_ID"_s, &A::Client_ID}.NotStored(),
        F{u"LifeExpectancy"_s, &A::LifeExpectancy, u"Life Expectancy (years)"_s, years}.Range(0, MaxLifeExpectancy),
        F{u"CalcLifeExpectancy"_s, &A::CalcLifeExpectancy},
        F{u"HasBene"_s, &A::HasBene, u"Has Beneficiary"_s},
        F{u"BenesDOB"_s, TFieldKind::Date, &A::BenesDOB, &A::BenesDOB, u"Beneficiary's DOB"_s}.Range(
            CalculatorMinDOB(), CalculatorMaxDOB()),
        F{u"ActValue"_s, &A::ActValue, u"Balances as of 12/31/"_s, dollars}.Range(0, RMDMaxBalance),
        F{u"ActDepPerYear"_s, &A::ActDepPerYear, u"Deposits per Year (until reaching RMD age)"_s}.Range(1, 99),
        F{u"ActPreRetireIntRate"_s, &A::ActPreRetireIntRate, u"Pre-Retirement Interest Rate"_s, percent}.Range(0,
                                                                                                               RMDMaxRate),
        F{u"ActPostRetireIntRate"_s, &A::ActPostRetireIntRate, u"Retirement Rate of Return"_s, percent}.Range(0,
                                                                                                              RMDMaxRate),
        F{u"ActDepIncMethod"_s, &A::ActDepIncMethod, &A::ActDepIncMethod, IncreaseMethodEnumNames(), increaseMethod},
        // The method's text (what the report prints); the format of the
        // value follows the method (IncreaseMethodFormats).
        F{u"ActDepIncMethod_Lkp"_s,
          [](const A& aInfo) { return IncreaseMethodEnumNames().Text(aInfo.ActDepIncMethod); }, nullptr, increaseMethod}
            .NotStored(),
        // The upper bound follows the method (the dollar method's is the larger).
        F{u"ActDepIncValue"_s, &A::ActDepIncValue, u"Deposit Increase"_s}.Range(0, MaxDollarIncrease),
        F{u"ActDepValue"_s, &A::ActDepValue, u"Deposit Value"_s, dollars}.Range(0, RMDMaxDeposit),
        F{u"RetireAge"_s, &A::RetireAge, u"Retirement Age"_s}.Range(50, 75),
        F{u"BeneIsSpouse"_s, &A::BeneIsSpouse, u"Beneficiary is Spouse"_s},
        F{u"Is403bAct"_s, &A::Is403bAct, u"Account is a 403(b) Qualified Plan"_s},
        F{u"Dec311986Balance"_s, &A::Dec311986Balance, u"Account Balance as of 12/31/1986"_s, dollars}.Range(
            0, RMDMaxBalance),
        F{u"YTDDistributions"_s, &A::YTDDistributions, u"Total Year to Date Distributions"_s, dollars}.Range(
            0, RMDMaxBalance),
        F{u"Show_Bene_Dist"_s, &A::Show_Bene_Dist, u"Show Beneficiary\u2019s RMD Values"_s},
        F{u"Bene_LifeExpect"_s, &A::Bene_LifeExpect, u"Beneficiary's Life Expectancy (years)"_s, years}.Range(
            0, MaxLifeExpectancy),
        F{u"Calc_Benes_LifeExpect"_s, &A::Calc_Benes_LifeExpect},
        F{u"RMDCalcType_ID"_s, &A::RMDCalcType_ID},
        F{u"CompareType_ID"_s, &A::CompareType_ID},
        F{u"QuickMatch_StartAge"_s, &A::QuickMatch_StartAge},
        F{u"QuickMatch_MatchAge"_s, &A::QuickMatch_MatchAge},
        F{u"QuickMatch_COLA"_s, &A::QuickMatch_COLA},
        F{u"CustomDist_StartAge"_s, &A::CustomDist_StartAge},
        F{u"CustomDist_EndAge"_s, &A::CustomDist_EndAge},
        F{u"CustomDist_Value"_s, &A::CustomDist_Value, QString(), dollars},
    };
    return fields;
}

// The columns a new row does not leave at 0, false or empty.
const TDBDefaults& RMDInfoDefaults()
{
    static const TDBDefaults defaults{
        {u"CalcLifeExpectancy"_s, TFieldValue::Bool(true)},  {u"HasBene"_s, TFieldValue::Bool(true)},
        {u"ActDepPerYear"_s, TFieldValue::Int(1)},           {u"ActPreRetireIntRate"_s, TFieldValue::Double(6)},
        {u"ActPostRetireIntRate"_s, TFieldValue::Double(4)}, {u"BeneIsSpouse"_s, TFieldValue::Bool(true)},
        {u"Show_Bene_Dist"_s, TFieldValue::Bool(true)},      {u"Calc_Benes_LifeExpect"_s, TFieldValue::Bool(true)},
        {u"QuickMatch_StartAge"_s, TFieldValue::Int(65)},    {u"QuickMatch_MatchAge"_s, TFieldValue::Int(95)},
        {u"QuickMatch_COLA"_s, TFieldValue::Double(3)},      {u"CustomDist_StartAge"_s, TFieldValue::Int(65)},
        {u"CustomDist_EndAge"_s, TFieldValue::Int(95)},
    };
    return defaults;
}

TRMDInfo NewRMDInfo(int aClientID, TDateTime aSpouseDOB, int aClientRetireAge)
{
    TRMDInfo info;
    const auto& fields = TRMDInfo::Fields();
    for (const TDBDefault& column : RMDInfoDefaults())
        fields.FindColumn(column.Column)->Set(&info, column.Value);
    info.Client_ID = aClientID;
    info.BenesDOB = aSpouseDOB;
    info.RetireAge = aClientRetireAge;
    // Without a spouse there is no date of birth to take: a beneficiary
    // born on day 0 would print as 127 years old and move every marker to
    // the first year. The agent ticks "Has Beneficiary" and enters one.
    if (aSpouseDOB <= 0)
    {
        info.HasBene = false;
        info.BeneIsSpouse = false;
    }
    return info;
}

QString RMDBalanceCaption()
{
    return TRMDInfo::Fields().Field(u"ActValue"_s).Caption() + QString::number(YearOf(Date()) - 1);
}

TRMDInputStates RMDInputStates(bool aIs403bAct, Word aClientBirthYear, double aClientEOYAge)
{
    TRMDInputStates states;
    states.Dec311986BalanceEnabled = aIs403bAct;
    states.YTDDistributionsEnabled = HasReachedRMDAge(aClientBirthYear, aClientEOYAge);
    states.DepositsEnabled = !states.YTDDistributionsEnabled;
    return states;
}

TIncreaseEditorSetup IncreaseEditorSetup(TIncreaseMethod aMethod)
{
    TIncreaseEditorSetup setup;
    setup.DisplayFormat = QString::fromLatin1(IncreaseMethodFormats[aMethod]);
    switch (aMethod)
    {
    case imPercent: return {true, setup.DisplayFormat, 4, 19.9999};
    case imDollar: return {true, setup.DisplayFormat, 2, 9999.99};
    case imNone: break;
    }
    return setup;
}
