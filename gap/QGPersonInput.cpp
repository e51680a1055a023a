// The field tables of the Gap Analysis person and household input and
// their load and save rules.
#include "gap/QGPersonInput.h"

#include "core/types/Fields.h"
#include "database/DBRecord.h"
#include "plans/model/AccountTypes.h"
#include "socialsecurity/SocialSecurityTypes.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace
{
// Scales to hundredths, rounds to the nearest whole number and scales back, so 82.456 becomes
// 8245.6, then 8246, then 82.46. std::round takes halves away from zero, so negative values such
// as a life-expectancy offset round symmetrically with positive ones.
double Round2(double aValue)
{
    return std::round(aValue * 100.0) / 100.0;
}

// Compares the numeric code of an enum with two inclusive bounds and returns aDefault when it lies
// outside. With bounds 0 and 2, a code of 2 is kept and a code of 3 or -1 is replaced. This only
// works for enums whose valid codes are contiguous, as a gap between the bounds would pass. E is
// deduced from both aValue and aDefault, so the two must have the same enum type.
template <class E>
E InRange(E aValue, int aLow, int aHigh, E aDefault)
{
    const int v = static_cast<int>(aValue);
    return v < aLow || v > aHigh ? aDefault : aValue;
}

// The field tables below use these formats when Fields() first runs. They are namespace-scope
// objects, so a static initializer in another source file must not call Fields(), since it could
// run before they are constructed.
const QString Dollars = u"$,0"_s;
const QString Cents = u"$,0.00"_s;
const QString Percent2 = u",0.00%"_s;
const QString Percent4 = u",0.0000%"_s;
const QString Years2 = u",0.00"_s;
const QString DateFormat = u"mm/dd/yyyy"_s;
}   // namespace

// Replaces only the stored method codes; amounts, percents and years pass through as read.
// TQGPersonInput::ApplyLoadRules runs it once for the pre-tax part and once for the Roth part.
void TQGContribPart::ApplyLoadRules()
{
    // Both methods are checked whatever ChangeContrib says, because EffectiveMethod() returns one
    // or the other as soon as that flag is switched.
    ContribMethod = InRange(ContribMethod, radmPercentOfPay, radmMaximum, radmPercentOfPay);
    NewContribMethod = InRange(NewContribMethod, radmPercentOfPay, radmMaximum, radmPercentOfPay);
    IncMethod = InRange(IncMethod, sadimNone, sadimIncContribPercent, sadimNone);
    IncLimitMethod = InRange(IncLimitMethod, saditYears, saditMaxIncrease, saditYears);
}

// One table serves both the PreTax and the Roth member. The rows therefore carry no column names
// of their own; PreTaxColumns() and RothColumns() supply them by row name. Renaming or adding a
// row here means changing both of those lists as well.
const TFields<TQGContribPart>& TQGContribPart::Fields()
{
    using F = TFieldRow<TQGContribPart>;
    using A = TQGContribPart;
    // Built on the first call and kept for the life of the program, so callers may hold the
    // returned reference. ApplyLoadRules() does not consult the ranges given here: a stored value
    // outside its range is still in the struct after loading.
    static const TFields<TQGContribPart> fields{
        F{u"Balance"_s, &A::Balance, u"Account Balance"_s, Dollars}.Range(0, 999999999),
        F{u"ContribMethod"_s, &A::ContribMethod, &A::ContribMethod, RetireActDepMethodNames(), u"Contribution Method"_s},
        F{u"ElectivePercent"_s, &A::ElectivePercent, u"Elective Contribution"_s, Percent4}.Range(0, 90).Decimals(4),
        F{u"ElectiveDollar"_s, &A::ElectiveDollar, u"Elective Contribution"_s, Cents}.Range(0, 999999).Decimals(2),
        F{u"ChangeContrib"_s, &A::ChangeContrib, u"&Change Future Contributions"_s},
        F{u"ChangeContribYears"_s, &A::ChangeContribYears, u"# of Years Before Changing Contrib"_s, u",0.0"_s}
            .Range(0, 99)
            .Decimals(1),
        F{u"NewContribMethod"_s, &A::NewContribMethod, &A::NewContribMethod, RetireActDepMethodNames(),
          u"Future Contribution Method"_s},
        F{u"NewContribDollar"_s, &A::NewContribDollar, u"Future Elective Contribution"_s, Cents}
            .Range(0, 999999)
            .Decimals(2),
        F{u"NewContribPercent"_s, &A::NewContribPercent, u"Future Elective Contribution"_s, Percent4}
            .Range(0, 90)
            .Decimals(4),
        F{u"IncMethod"_s, &A::IncMethod, &A::IncMethod, SavingsActDepIncMethodNames(),
          u"Contribution Increase Method"_s},
        F{u"IncDollar"_s, &A::IncDollar, u"Annual Increase per Paycheck"_s, Cents}.Range(0, 999999),
        F{u"IncPercent"_s, &A::IncPercent, u"Annual Increase in Percent"_s, Percent4}.Range(0, 10),
        F{u"IncPercentage"_s, &A::IncPercentage, u"Annual Percentage Increase"_s, Percent4}.Range(0, 25),
        F{u"IncLimitMethod"_s, &A::IncLimitMethod, &A::IncLimitMethod, SavingsActIncLimiitMethodNames(),
          u"Limit Increase"_s},
        F{u"IncYears"_s, &A::IncYears, u"# of Years"_s}.Range(1, 99),
        F{u"MaxIncDollar"_s, &A::MaxIncDollar, u"Max. Increase"_s, Dollars}.Range(0, 999999),
        F{u"MaxIncPercent"_s, &A::MaxIncPercent, u"Max. Increase"_s, Percent2}.Range(0, 90),
        F{u"HasMaxContrib"_s, &A::HasMaxContrib, u"&Has Maximum Contribution"_s},
        F{u"MaxPercent"_s, &A::MaxPercent, u"Max. Contribution"_s, Percent2}.Range(0, 90),
        F{u"MaxDollar"_s, &A::MaxDollar, u"Max. Contribution"_s, Dollars}.Range(0, 999999),
    };
    return fields;
}

// Runs once, directly after the record is read. It overwrites DistStartDate and DistStartLoaded
// from DistStartValue, so a second call after editing would discard a newly entered start date.
// The caller must already know whether the person's plan allows the YOS-date method, because that
// decides PlanYOSMethod.
void TQGPersonInput::ApplyLoadRules(bool aPlanAllowsDateYOS)
{
    if (RaiseCheckNo < 1)
        RaiseCheckNo = 1;
    // A month of 0 or 13 reads as 1; there is no clamping to the nearer end, so 13 does not become
    // 12.
    if (RetireMonth < 1 || RetireMonth > 12)
        RetireMonth = 1;
    LifeExpectMethod = InRange(LifeExpectMethod, lemIRSTables, lemPercentile, lemIRSTables);
    // The three life-expectancy numbers are brought to the two decimals their editors display, so
    // the value used in calculations equals the value on screen.
    LifeExpectOffset = Round2(LifeExpectOffset);
    LifeExpectAge = Round2(LifeExpectAge);
    LifeExpectPercentile = Round2(LifeExpectPercentile);
    SSStartMethod = InRange(SSStartMethod, sssmNone, sssmScenario, sssmNone);
    SSValueMethod = InRange(SSValueMethod, ssvmCalculate, ssvmManualToday, ssvmCalculate);
    // Cuts toward zero instead of rounding: 82.9 becomes 82, not 83.
    SSPercent = std::trunc(SSPercent);
    // 0 is the one code for "no plan", so negative keys are folded into it and later code can test
    // for a single value.
    if (PensionPlan_ID < 0)
        PensionPlan_ID = 0;
    // The plan's permission outranks the stored code. A row holding rymDateYOS reads as rymDOE
    // when the plan does not allow that method; when it does, the stored code only has to lie
    // between rymDOE and rymDateYOS.
    PlanYOSMethod = aPlanAllowsDateYOS ? InRange(PlanYOSMethod, rymDOE, rymDateYOS, rymDOE) : rymDOE;
    // A TDateTime counts days with the time of day as the fraction, so floor leaves the bare date:
    // 42000.75 becomes 42000. The 0 that stands for "no date" is unchanged.
    PlanYOSDate = std::floor(PlanYOSDate);
    EnteredPlanDate = std::floor(EnteredPlanDate);
    // The accepted span, 2 to 91677, is wider than the editor's QGMinDOB to QGMaxDOB. The
    // placeholder QGNoSpouseDOB, 7305, lies inside it and so survives loading as 7305; only dates
    // outside the whole span turn into 0.
    if (SpouseDOB < QGFirstValidDate || SpouseDOB > QGLastValidDate)
        SpouseDOB = 0;
    DBFASMethod = InRange(DBFASMethod, fasmExact, fasmManual, fasmExact);
    PreTax.ApplyLoadRules();
    Roth.ApplyLoadRules();
    // The fallback is named separately from the bounds, so moving PAYOUTMETHOD_LO or
    // PAYOUTMETHOD_HI changes which codes are accepted but not what a rejected code turns into.
    PayoutMethod = InRange(PayoutMethod, PAYOUTMETHOD_LO, PAYOUTMETHOD_HI, rpmAsNeeded);
    AnnuityReduceMethod = InRange(AnnuityReduceMethod, asrmNone, asrmOwnerDemise, asrmNone);
    DistStartMethod = InRange(DistStartMethod, sdsmAtRetirement, sdsm59Half, sdsmAtRetirement);
    // The column is copied without looking at DistStartMethod. With sdsmDate a value such as 45000
    // is a real date; with sdsmOwnersAge a value such as 62 ends up here too but means nothing as
    // a date. ApplySaveRules() reads this field back only for sdsmDate.
    DistStartDate = DistStartValue;
    // Remembers the column as read, before any edit, so that ApplySaveRules() can write it back
    // for methods that use no start value.
    DistStartLoaded = DistStartValue;
}

// Changes the object itself, so it belongs on a copy made for writing; otherwise the input being
// edited would lose its cents. A paycheck of 2,345.67 has the raw value 23456700, and dividing by
// 10000 and multiplying again gives 23450000, or 2,345 dollars. It relies on ApplyLoadRules()
// having set DistStartLoaded, which is 0 in a fresh object.
void TQGPersonInput::ApplySaveRules()
{
    if (PayPerYear < 1)
        PayPerYear = 1;
    // Negative ages are caught along with the 0 that means "not entered". Ages from 1 upward are
    // saved as they are, even below the editor's minimum of 40.
    if (RetireAge <= 0)
        RetireAge = 65;
    // Whole dollars: the fraction is dropped, not rounded.
    PaycheckValue = Currency::FromRaw(PaycheckValue.Raw() / 10000 * 10000);
    // The load rules already rounded this value, but an edit since then may have added decimals.
    // Rounding an already rounded age again changes nothing.
    LifeExpectAge = Round2(LifeExpectAge);
    // Three fields compete for one column, and the method in force at saving decides which is
    // written. If 65 was loaded as an owner's age, then edited to 67 and the method switched to
    // sdsmAtRetirement, the default branch writes 65 again.
    switch (DistStartMethod)
    {
    // The date editor works on DistStartDate, so its value has to be moved into the field that is
    // mapped to the column.
    case sdsmDate:
        DistStartValue = DistStartDate;
        break;
    // For these two methods the number is edited in DistStartValue itself, which is already the
    // mapped field.
    case sdsmOwnersAge:
    case sdsmYearsAfterRetirement:
        break;
    default:
        // The column keeps what was loaded.
        DistStartValue = DistStartLoaded;
        break;
    }
}

// Describes the person's own values; the two contribution parts are missing because their rows
// come from TQGContribPart::Fields(). A row here does not by itself get a value read or written:
// its name must also appear in one of the groups in QGPersonColumns().
const TFields<TQGPersonInput>& TQGPersonInput::Fields()
{
    using F = TFieldRow<TQGPersonInput>;
    using A = TQGPersonInput;
    // Column() is given where the database name differs from the row name, and its spelling must
    // match the table exactly, as with DCShowPayouStartMethod. DistStartValue has a range of 0 to
    // 99 because it is edited only as an age or a number of years; a date, which is a far larger
    // number, is edited through the unstored DistStartDate row.
    static const TFields<TQGPersonInput> fields{
        F{u"Person_ID"_s, &A::Person_ID}.NotStored(),
        F{u"PayPerYear"_s, &A::PayPerYear, u"# Paychecks Per Year"_s}.Range(1, 52),
        F{u"PaycheckValue"_s, &A::PaycheckValue, u"Gross Income per Paycheck"_s, u"$,0;($,0)"_s}
            .Range(0, 999999.99)
            .Decimals(0),
        F{u"Raises"_s, &A::Raises, u"Expected Average Raises"_s, Percent2}.Range(0, 9.9999),
        F{u"RaiseCheckNo"_s, &A::RaiseCheckNo, u"Raise Paycheck"_s}.Range(1, 52),
        F{u"DOB"_s, TFieldKind::Date, &A::DOB, &A::DOB, u"Date of Birth"_s, DateFormat}.Range(QGMinDOB, QGMaxDOB),
        F{u"RetireAge"_s, &A::RetireAge, u"Retirement Age"_s}.Range(40, 85),
        F{u"RetireMonth"_s, &A::RetireMonth, u"Retirement Month"_s}.Range(1, 12),
        F{u"LifeExpectMethod"_s, &A::LifeExpectMethod, &A::LifeExpectMethod, LifeExpectMethodNames(),
          u"Life Expectancy Method"_s},
        F{u"LifeExpectOffset"_s, &A::LifeExpectOffset, u"Additional Years"_s, Years2}.Range(-20, 30),
        F{u"LifeExpectAge"_s, &A::LifeExpectAge, u"Age"_s, Years2}.Range(60, 120),
        F{u"LifeExpectPercentile"_s, &A::LifeExpectPercentile, u"Probability"_s, Percent2}.Range(10, 99),
        F{u"SSStartMethod"_s, &A::SSStartMethod, &A::SSStartMethod, SocialSecurityStartMethodNames(),
          u"Start Method"_s},
        F{u"SSModelID"_s, &A::SSModelID, u"Scenario"_s},
        F{u"SSAge"_s, &A::SSAge, u"Start Age"_s, Years2}.Range(62, 70),
        F{u"SSValueMethod"_s, &A::SSValueMethod, &A::SSValueMethod, SocialSecurityValueMethodNames(),
          u"Value Method"_s}
            .Column(u"SSVALUEMETHOD"_s),
        F{u"SSIncludeSurvivor"_s, &A::SSIncludeSurvivor, u"Include Survivor Benefits"_s},
        F{u"SSIncomeYears"_s, &A::SSIncomeYears},
        F{u"SSWEP"_s, &A::SSWEP, u"Subject to WEP"_s},
        F{u"SSWEPYears"_s, &A::SSWEPYears},
        F{u"SSPercent"_s, &A::SSPercent, u"Percent of Calculated Value"_s}.Column(u"SSPERCENT"_s),
        F{u"SSHasMaxRetireCOLA"_s, &A::SSHasMaxRetireCOLA},
        F{u"SSMaxRetireCOLA"_s, &A::SSMaxRetireCOLA, u"Maximum COLA"_s, Percent2},
        F{u"SSUseMinimumRaise"_s, &A::SSUseMinimumRaise},
        F{u"SSMinimumAnnualRaise"_s, &A::SSMinimumAnnualRaise, u"Minimum Annual Raise"_s, Percent2},
        F{u"SSKnownValue"_s, &A::SSKnownValue, QString(), Dollars}.Range(0, 9999).Decimals(0),
        F{u"PensionPlan_ID"_s, &A::PensionPlan_ID, u"Retirement Plan"_s},
        F{u"PlanYOSMethod"_s, &A::PlanYOSMethod, &A::PlanYOSMethod, RetireYOSMethodNames(),
          u"Years-of-Service Calc Method"_s}
            .Column(u"PlanYOSMethod_ID"_s),
        F{u"PlanYOSThroughDate"_s, &A::PlanYOSThroughDate, u"# of YOS"_s, Years2}.Range(0, 99.99).Decimals(2),
        F{u"PlanYOSDate"_s, TFieldKind::Date, &A::PlanYOSDate, &A::PlanYOSDate, u"Date YOS Completed"_s, DateFormat}
            .Range(QGMinYOSDate, QGMaxYOSDate),
        F{u"EnteredPlanDate"_s, TFieldKind::Date, &A::EnteredPlanDate, &A::EnteredPlanDate, u"Entered Plan Date"_s,
          DateFormat},
        F{u"SpouseDOB"_s, TFieldKind::Date, &A::SpouseDOB, &A::SpouseDOB, u"Spouse's DOB"_s, DateFormat}.Range(
            QGMinDOB, QGMaxDOB),
        F{u"DBAddYOS"_s, &A::DBAddYOS, u"Additional Crediting YOS"_s, Years2}.Range(0, 99).Decimals(2),
        F{u"DBAddYOSQualifying"_s, &A::DBAddYOSQualifying, u"Additional Qualifying YOS"_s, Years2}
            .Range(0, 99)
            .Decimals(2),
        F{u"DBAddFunds"_s, &A::DBAddFunds, u"Additional Funds"_s, Dollars}.Range(0, 999999).Decimals(0),
        F{u"DBShowAddFunds"_s, &A::DBShowAddFunds, u"Show Additional Funds"_s},
        F{u"DBShowAddYOS"_s, &A::DBShowAddYOS, u"Show Additional Crediting YOS"_s},
        F{u"DBShowAddYOSQualifying"_s, &A::DBShowAddYOSQualifying, u"Show Additional Qualifing YOS"_s},
        F{u"DCShowPayoutStartMethod"_s, &A::DCShowPayoutStartMethod, u"Show Start Payout Method"_s}.Column(
            u"DCShowPayouStartMethod"_s),
        F{u"DBFASMethod"_s, &A::DBFASMethod, &A::DBFASMethod, DBFASMethodNames()},
        F{u"DBFASValue"_s, &A::DBFASValue},
        F{u"DBCashActAsIncome"_s, &A::DBCashActAsIncome, u"Use for Retirement Income"_s},
        F{u"DCMaxContribPercentPerTax"_s, &A::DCMaxContribPercentPerTax, u"% of Max. to Pre-Tax Act"_s, u",0%"_s}
            .Range(0, 100),
        F{u"DCRate"_s, &A::DCRate, u"Pre-Retirement Rate of Return"_s, Percent4}.Range(0, 12),
        F{u"ProfitSharingClassTSA"_s, &A::ProfitSharingClassTSA, u"Employee Class"_s},
        F{u"DCERPercent"_s, &A::DCERPercent, u"Employer's Contribution"_s, Percent4}.Range(0, 90),
        F{u"DCERMatchPercent"_s, &A::DCERMatchPercent, u"Employer Match"_s, Percent4},
        F{u"DCERPercentMatchMax"_s, &A::DCERPercentMatchMax, u"Maximum Match"_s, Percent4},
        F{u"PayoutMethod"_s, &A::PayoutMethod, &A::PayoutMethod, RetirePayoutMethodNames(), u"Payout Method"_s}
            .Column(u"DCPayoutMethod_ID"_s),
        F{u"PayoutRate"_s, &A::PayoutRate, u"Rate of Return"_s, u",0.0000%;(,0.0000%)"_s}.Column(u"DCPayoutRate"_s),
        F{u"AnnuityReduceMethod"_s, &A::AnnuityReduceMethod, &A::AnnuityReduceMethod,
          AnnuitySurvivorReduceMethodNames(), u"Annuity Reduction Method"_s}
            .Column(u"DCPreTaxAnnuityReduceMethod"_s),
        F{u"AnnuityReduceValue"_s, &A::AnnuityReduceValue, QString(), Percent2}
            .Range(0, 100)
            .Column(u"DCPreTaxAnnuityReduceValue"_s),
        F{u"PayoutAssetAlloc"_s, &A::PayoutAssetAlloc, &A::PayoutAssetAlloc, RetirePayoutAssetAllocNames(),
          u"Asset Allocation"_s}
            .Column(u"DCPreTaxAssetAlloc_ID"_s),
        F{u"PayoutTimeHorz"_s, &A::PayoutTimeHorz, &A::PayoutTimeHorz, RetirePayoutTimeHorizonsNames(),
          u"Asset Allocation"_s}
            .Column(u"DCPreTaxTimeHorizon_ID"_s),
        F{u"PayoutPercent"_s, &A::PayoutPercent, u"Annual Percent to Distribute"_s, Percent2}
            .Range(0, 100)
            .Column(u"DCPayoutPercent"_s),
        F{u"PreTaxPayoutDollar"_s, &A::PreTaxPayoutDollar, u"Monthly Distribution Value"_s, Dollars}
            .Range(0, 999999)
            .Column(u"DCPreTaxPayoutDollar"_s),
        F{u"RothPayoutDollar"_s, &A::RothPayoutDollar, u"Roth Monthly Distribution Value"_s, Dollars}
            .Range(0, 999999)
            .Column(u"DCRothPayoutDollar"_s),
        F{u"DistStartMethod"_s, &A::DistStartMethod, &A::DistStartMethod, SavingsDistStartMethodsNames(),
          u"Distributions Start Method"_s}
            .Column(u"DCDISTSTARTMETHOD_ID"_s),
        F{u"DistStartValue"_s, &A::DistStartValue, u"Start Value"_s, u",0.00;(,0.00)"_s}
            .Range(0, 99)
            .Column(u"DCDISTSTARTVALUE"_s),
        F{u"DistStartDate"_s, TFieldKind::Date, &A::DistStartDate, &A::DistStartDate, u"Start Date"_s, DateFormat}
            .NotStored(),
        F{u"DistStartLoaded"_s, &A::DistStartLoaded}.NotStored(),
        F{u"PensionCustomData"_s, &A::PensionCustomData},
    };
    return fields;
}

namespace
{
// The Roth part's columns and the pre-tax part's, in the part's field order.
std::vector<TRecordColumn> PreTaxColumns()
{
    // Each pair is a row name of TQGContribPart::Fields() followed by its column. The columns
    // follow no common prefix (DCBalance, DCEEElective, DCPreTaxChangeContrib), so they cannot be
    // derived from the row names and are written out in full.
    return {{u"Balance"_s, u"DCBalance"_s},
            {u"ContribMethod"_s, u"DCEEContribMethod_ID"_s},
            {u"ElectivePercent"_s, u"DCEEElective"_s},
            {u"ElectiveDollar"_s, u"DCEEElectiveDollar"_s},
            {u"ChangeContrib"_s, u"DCPreTaxChangeContrib"_s},
            {u"ChangeContribYears"_s, u"DCPreTaxChangeContribYears"_s},
            {u"NewContribMethod"_s, u"DCPreTaxNewContribMethod"_s},
            {u"NewContribDollar"_s, u"DCPreTaxNewContribDollar"_s},
            {u"NewContribPercent"_s, u"DCPreTaxNewContribPercent"_s},
            {u"IncMethod"_s, u"DCEEContribIncMethod_ID"_s},
            {u"IncDollar"_s, u"DCEEContribIncDollar"_s},
            {u"IncPercent"_s, u"DCEEContribIncPercent"_s},
            {u"IncPercentage"_s, u"DCEEContribIncPercentage"_s},
            {u"IncLimitMethod"_s, u"DCEEContribIncTermMethod_ID"_s},
            {u"IncYears"_s, u"DCEEContribIncTerm"_s},
            {u"MaxIncDollar"_s, u"DCEEContribIncMaxIncDollar"_s},
            {u"MaxIncPercent"_s, u"DCEEContribIncMaxIncPercent"_s},
            {u"HasMaxContrib"_s, u"DCEEContribIncHasMaxContrib"_s},
            {u"MaxPercent"_s, u"DCEEContribIncMaxPercent"_s},
            {u"MaxDollar"_s, u"DCEEContribIncMaxDollar"_s}};
}

// The Roth counterpart of PreTaxColumns(), with the same row names in the same order. The word
// Roth changes position between columns, as in DCRothBalance and DCEERothBalance-style names like
// DCEERothContribMethod_ID, so replacing a prefix in the other list would not produce this one.
std::vector<TRecordColumn> RothColumns()
{
    return {{u"Balance"_s, u"DCRothBalance"_s},
            {u"ContribMethod"_s, u"DCEERothContribMethod_ID"_s},
            {u"ElectivePercent"_s, u"DCRothEEElectivePercent"_s},
            {u"ElectiveDollar"_s, u"DCEERothElectiveDollar"_s},
            {u"ChangeContrib"_s, u"DCRothChangeContrib"_s},
            {u"ChangeContribYears"_s, u"DCRothChangeContribYears"_s},
            {u"NewContribMethod"_s, u"DCRothNewContribMethod"_s},
            {u"NewContribDollar"_s, u"DCRothNewContribDollar"_s},
            {u"NewContribPercent"_s, u"DCRothNewContribPercent"_s},
            {u"IncMethod"_s, u"DCEERothContribIncMethod_ID"_s},
            {u"IncDollar"_s, u"DCEERothContribIncDollar"_s},
            {u"IncPercent"_s, u"DCEERothContribIncPercent"_s},
            {u"IncPercentage"_s, u"DCEERothContribIncPercentage"_s},
            {u"IncLimitMethod"_s, u"DCEERothContribIncTermMethod_ID"_s},
            {u"IncYears"_s, u"DCEERothContribIncTerm"_s},
            {u"MaxIncDollar"_s, u"DCEERothContribIncMaxIncDollar"_s},
            {u"MaxIncPercent"_s, u"DCEERothContribIncMaxIncPercent"_s},
            {u"HasMaxContrib"_s, u"DCEERothContribIncHasMaxContrib"_s},
            {u"MaxPercent"_s, u"DCEERothContribIncMaxPercent"_s},
            {u"MaxDollar"_s, u"DCEERothContribIncMaxDollar"_s}};
}

// Turns plain field names into column entries without a column name, for rows whose column is
// already settled in TQGPersonInput::Fields(). The names are therefore row names: "PayoutMethod",
// not "DCPayoutMethod_ID".
std::vector<TRecordColumn> Own(std::initializer_list<const char16_t*> aNames)
{
    std::vector<TRecordColumn> columns;
    // fromUtf16 is called without a length and reads up to the terminating zero, so each name must
    // be a null-terminated literal.
    for (const char16_t* name : aNames)
        columns.emplace_back(QString::fromUtf16(name));
    return columns;
}
}   // namespace

// Sorts the rows into groups so that a save can write or skip each group by its own condition
// while a load reads them together through All.
const TQGPersonColumns& QGPersonColumns()
{
    // The lambda runs once, on the first call; later calls return the same object, so references
    // to its lists stay valid.
    static const TQGPersonColumns columns = [] {
        const TFieldList& own = TQGPersonInput::Fields();
        TQGPersonColumns c;
        // Lists by name what every save writes. Left out on purpose are the key, the dates and
        // DBFAS values that have groups of their own, and the two unstored start-date helpers. A
        // new person field that should be saved unconditionally needs its name here as well as a
        // row in the table.
        c.Main = TRecordMap<TQGPersonInput>()
                     .Own(own, Own({u"PayPerYear", u"PaycheckValue", u"Raises", u"RaiseCheckNo", u"DOB", u"RetireAge",
                                    u"RetireMonth", u"LifeExpectMethod", u"LifeExpectOffset", u"LifeExpectAge",
                                    u"LifeExpectPercentile", u"SSStartMethod", u"SSModelID", u"SSAge",
                                    u"SSValueMethod", u"SSIncludeSurvivor", u"SSIncomeYears", u"SSWEP",
                                    u"SSWEPYears", u"SSPercent", u"SSHasMaxRetireCOLA", u"SSMaxRetireCOLA",
                                    u"SSUseMinimumRaise", u"SSMinimumAnnualRaise", u"SSKnownValue", u"PensionPlan_ID",
                                    u"PlanYOSMethod", u"PlanYOSThroughDate", u"DBAddYOS", u"DBAddYOSQualifying",
                                    u"DBAddFunds", u"DBShowAddFunds", u"DBShowAddYOS", u"DBShowAddYOSQualifying",
                                    u"DCShowPayoutStartMethod", u"DBCashActAsIncome", u"DCMaxContribPercentPerTax",
                                    u"DCRate", u"ProfitSharingClassTSA", u"DCERPercent", u"DCERMatchPercent",
                                    u"DCERPercentMatchMax", u"PayoutMethod", u"PayoutRate", u"AnnuityReduceMethod",
                                    u"AnnuityReduceValue", u"PayoutAssetAlloc", u"PayoutTimeHorz", u"PayoutPercent",
                                    u"PreTaxPayoutDollar", u"RothPayoutDollar", u"DistStartMethod",
                                    u"DistStartValue", u"PensionCustomData"}))
                     .Part(&TQGPersonInput::PreTax, TQGContribPart::Fields(), QString(), PreTaxColumns())
                     .List();
        // Uses the same part table as Main but a different member and column list, which keeps the
        // Roth columns separable from the pre-tax ones.
        c.Roth = TRecordMap<TQGPersonInput>()
                     .Part(&TQGPersonInput::Roth, TQGContribPart::Fields(), QString(), RothColumns())
                     .List();
        c.SpouseDOB = TRecordMap<TQGPersonInput>().Own(own, Own({u"SpouseDOB"})).List();
        c.Dates = TRecordMap<TQGPersonInput>().Own(own, Own({u"PlanYOSDate", u"EnteredPlanDate"})).List();
        c.ReadOnly = TRecordMap<TQGPersonInput>().Own(own, Own({u"DBFASMethod", u"DBFASValue"})).List();
        // Repeats a column that Main already contains, so that the date of birth can be written
        // alone.
        c.DOB = TRecordMap<TQGPersonInput>().Own(own, Own({u"DOB"})).List();
        std::vector<TFieldDef> every;
        // Joins the five groups that do not overlap, including Dates. DOB is omitted because its
        // column arrives with Main and would otherwise be listed twice.
        for (const TFieldList* group : {&c.Main, &c.Roth, &c.SpouseDOB, &c.Dates, &c.ReadOnly})
            every.insert(every.end(), group->begin(), group->end());
        c.All = TFieldList(std::move(every));
        return c;
    }();
    return columns;
}

// Corrects the need method and can only switch the spouse off: a client with a spouse keeps the
// stored choice, whether true or false.
void TQGHouseholdInput::ApplyLoadRules(bool aClientHasSpouse)
{
    // The bounds are tested on the integer code, so a negative code falls back to percent just as
    // one above ritnmDollar does.
    if (static_cast<int>(NeedMethod) < ritnmPercent || static_cast<int>(NeedMethod) > ritnmDollar)
        NeedMethod = ritnmPercent;
    if (!aClientHasSpouse)
        IncludeSpouse = false;
}

const TFields<TQGHouseholdInput>& TQGHouseholdInput::Fields()
{
    using F = TFieldRow<TQGHouseholdInput>;
    using A = TQGHouseholdInput;
    // Several rows are stored under quite different names, such as RetireInflation in Inflation
    // and NeedPercent in Client_Need, so a search for a column has to start from Column().
    // IncludeSpouse goes through a pair of functions because its column holds a number: it writes
    // 1 or 0 and takes any nonzero number as true.
    static const TFields<TQGHouseholdInput> fields{
        F{u"PreRetireInflation"_s, &A::PreRetireInflation, u"Before Retirement:"_s, Percent2}.Range(0, QGInflationMax),
        F{u"RetireInflation"_s, &A::RetireInflation, u"During Retirement:"_s, Percent2}
            .Range(0, QGInflationMax)
            .Column(u"Inflation"_s),
        F{u"OneInflation"_s, &A::OneInflation, u"Inflation Rate"_s, Percent2}.Range(0, QGInflationMax),
        F{u"IncludeSpouse"_s, [](const A& a) { return a.IncludeSpouse ? 1 : 0; },
          [](A& a, int aValue) { a.IncludeSpouse = aValue != 0; }, u"Include Spouse in Illustration"_s}
            .Column(u"SpouseMethod_ID"_s),
        F{u"NeedMethod"_s, [](const A& a) { return static_cast<int>(a.NeedMethod); },
          [](A& a, int aValue) {
              // Maps every code other than ritnmDollar to percent, so a value set through this row
              // is valid at once, even before ApplyLoadRules() runs.
              a.NeedMethod = aValue == ritnmDollar ? ritnmDollar : ritnmPercent;
          },
          u"Income Need Method"_s}
            .Column(u"TaxNeutralIncomeNeedsMethod_ID"_s),
        F{u"NeedPercent"_s, &A::NeedPercent, u"Percent of Income Needed in Retirement"_s, Percent2}
            .Range(QGNeedPercentMin, QGNeedPercentMax)
            .Column(u"Client_Need"_s),
        F{u"NeedDollars"_s, &A::NeedDollars, u"Monthly Income Needed in Retirement in Today's Dollars"_s, Dollars}
            .Decimals(0)
            .Column(u"NeedDollarClient"_s),
        F{u"PercentFirst"_s, &A::PercentFirst, u"First Retirement"_s, Percent2}
            .Range(QGNeedPercentMin, QGNeedPercentMax)
            .Column(u"FirstRetireNeed"_s),
        F{u"PercentBoth"_s, &A::PercentBoth, u"Both Retired"_s, Percent2}
            .Range(QGNeedPercentMin, QGNeedPercentMax)
            .Column(u"BothRetireNeed"_s),
        F{u"PercentSurvivor"_s, &A::PercentSurvivor, u"Survivor"_s, Percent2}
            .Range(QGNeedPercentMin, QGNeedPercentMax)
            .Column(u"LastSurvivorNeed"_s),
        F{u"DollarFirst"_s, &A::DollarFirst, u"First Retirement"_s, Dollars}.Column(u"NeedDollarFirst"_s),
        F{u"DollarBoth"_s, &A::DollarBoth, u"Both Retired"_s, Dollars}.Column(u"NeedDollarBoth"_s),
        F{u"DollarSurvivor"_s, &A::DollarSurvivor, u"Survivor"_s, Dollars}.Column(u"NeedDollarSurvivor"_s),
        F{u"UsesGlidePath"_s, &A::UsesGlidePath},
        F{u"GlidePath_ID"_s, &A::GlidePath_ID},
    };
    return fields;
}

namespace
{
// Supplies an empty set of defaults for both registrations below. The object is static because a
// reference to it is returned.
const TDBDefaults& NoDefaults()
{
    static const TDBDefaults none;
    return none;
}
}   // namespace

// Hands over functions instead of finished lists, so registering does not itself build the field
// tables; they are built when a list is first requested.
void RegisterQGInputStoredTables()
{
    // The explicit return type matters: without it the lambda would return a copy of the list
    // instead of a reference to the one kept by QGPersonColumns(). All is used so that the columns
    // which are only read are covered too.
    RegisterStoredTable({u"PersonInfo"_s, []() -> const TFieldList& { return QGPersonColumns().All; }, &NoDefaults});
    RegisterStoredTable(
        {u"PensionInfo"_s, []() -> const TFieldList& { return TQGHouseholdInput::Fields(); }, &NoDefaults});
}
